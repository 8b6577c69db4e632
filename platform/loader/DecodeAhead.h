#pragma once
// Decoding ahead on worker threads. A picture that will soon be wanted (the next one of
// a slideshow, the thumbnails an editor is about to draw) is decoded on the other cores
// while the user-interface thread goes on; when the loader is then asked for exactly
// that file and request, it takes the prepared pixels instead of decoding again.
//
// Only decoding runs on the workers: no picture objects, no drawing, no windows. A
// prepared result is used only while the file is still the one that was decoded (same
// entry, size and time); otherwise the loader decodes it anew, as without preparing.
#include "BitmapDecoder.h"

#include <optional>
#include <string>

namespace gb {

// Starts decoding `path` for `request` on a worker (nothing when that is already under
// way or waiting).
void PrepareDecode(const std::string& path, const DecodeRequest& request);

// The prepared decode of `path` for `request`, if one was started: waits for a worker
// that is on it, or decodes it here when no worker has begun. nullopt when none was
// prepared or the file changed since; the preparation is used up either way.
std::optional<DecodedBitmap> TakePreparedDecode(const std::string& path, const DecodeRequest& request);

// True when a prepared decode of `path` for `request` has finished.
bool DecodeReady(const std::string& path, const DecodeRequest& request);

// Forgets every preparation: waiting ones never start, running ones are dropped when
// they end (a jump, a stop, another album).
void CancelPreparedDecodes();

// Lets go of `pixels` on a worker when they are large: the system takes some
// milliseconds to take back the memory of a camera-size picture, which the thread that
// shows pictures need not wait for.
void ReleaseOnWorker(QImage pixels);

// Waits until the workers have finished what they started (for tests and benchmarks).
void WaitForDecodeWorkers();

} // namespace gb
