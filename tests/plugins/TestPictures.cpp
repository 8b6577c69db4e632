/*
 * Writes test pictures in several formats from one upright QImage: JPEG, WebP, TIFF, HEIF or AVIF,
 * DNG, 16-bit PNG and single-colour TIFF. Every orientation-aware writer first turns the pixels
 * with StoredFor, then records the orientation tag that turns them back, so a reader that obeys
 * the tag shows the picture upright. Small private helpers do the shared work: RgbBytes packs
 * pixel rows, ExifWithOrientation builds the WebP Exif chunk, WriteBytes puts a buffer on disk,
 * and JpegBytes encodes the DNG preview. Each writer returns false on any library or file error
 * and still frees what it allocated.
 */
#include "TestPictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>
#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>
#include <vector>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <cstdio>

namespace gb::testpictures {
namespace {

// Packs the picture as tightly packed RGB rows of width * 3 bytes. QImage pads each scanline to a
// multiple of 4 bytes, so rows are copied one by one rather than as one block. For a width of 5,
// that is 15 bytes taken from each 16-byte scanline.
std::vector<uint8_t> RgbBytes(const QImage& image) {
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y)
        bytes.insert(bytes.end(), rgb.constScanLine(y), rgb.constScanLine(y) + rgb.width() * 3);
    return bytes;
}

// A little-endian Exif block with one entry: the orientation.
std::vector<uint8_t> ExifWithOrientation(int orientation) {
    // Layout: "II" for little-endian, 42, and the IFD offset 8. Then the entry count, and tag
    // 0x0112 of type 3 (SHORT) with count 1. The value sits in the first two bytes of the entry's
    // four-byte value field.
    return {'I', 'I', 42, 0, 8, 0, 0, 0,                                   // TIFF header, IFD at 8
            1, 0,                                                           // one entry
            0x12, 0x01, 3, 0, 1, 0, 0, 0, uint8_t(orientation), 0, 0, 0,    // orientation, SHORT
            0, 0, 0, 0};                                                    // no next IFD
}

// Returns true only when every byte was written and fclose succeeded. A buffered write error can
// surface only at close, so the close result counts too.
bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// Encodes the picture as a complete in-memory JPEG file at quality 95. WriteDngFile stores these
// bytes unchanged as the preview strip.
QByteArray JpegBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 95);
    return bytes;
}

} // namespace

// Applies the inverse of the turn the tag asks for. Tag 6 means "turn clockwise to show", so the
// pixels are stored turned counter-clockwise, and a 480 x 320 picture is stored as 320 x 480.
// Orientations other than 3, 6 and 8, including the mirrored ones, come back unturned.
QImage StoredFor(const QImage& upright, int orientation) {
    switch (orientation) {
    case 3: return upright.transformed(QTransform().rotate(180));
    case 6: return upright.transformed(QTransform().rotate(-90)); // shown turned clockwise
    case 8: return upright.transformed(QTransform().rotate(90));
    default: return upright;
    }
}

// The samples are interleaved R, G, B values, width * height * 3 in all, and any other count fails
// before a file is opened. A positive gamma adds a gAMA chunk, and a non-empty profile adds an
// iCCP chunk named "profile".
bool WritePng16(const std::string& path, int width, int height, const std::vector<uint16_t>& samples, bool interlaced,
                double gamma, const std::string& profile) {
    if (samples.size() != size_t(width) * height * 3) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The rows are filled before setjmp, so nothing they hold changes between the jump point and a
    // possible libpng error. Each sample takes two bytes, hence width * 6 bytes per row.
    std::vector<std::vector<png_byte>> rows(size_t(height), std::vector<png_byte>(size_t(width) * 6));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) {
            const uint16_t v = samples[size_t(y) * width * 3 + size_t(x)];
            // PNG stores 16-bit samples big-endian: 0x1234 becomes 0x12, then 0x34.
            rows[size_t(y)][size_t(x) * 2] = png_byte(v >> 8);
            rows[size_t(y)][size_t(x) * 2 + 1] = png_byte(v & 0xFF);
        }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // If libpng hits an error, it jumps back to this setjmp. The expression then yields false, so
    // the writes are skipped and the structures and file are still released.
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 16, PNG_COLOR_TYPE_RGB,
                     interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        if (gamma > 0) png_set_gAMA(png, info, gamma);
        if (!profile.empty())
            png_set_iCCP(png, info, "profile", PNG_COMPRESSION_TYPE_BASE,
                         reinterpret_cast<png_const_bytep>(profile.data()), png_uint_32(profile.size()));
        png_write_info(png, info);
        png_write_image(png, pointers.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

// A dark 64 x 32 picture with a white 16 x 16 square in the top-left corner. A wrong turn or flip
// moves the square to another corner.
QImage CornerPicture() {
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(QColor(20, 20, 20));
    QPainter(&image).fillRect(0, 0, 16, 16, Qt::white);
    return image;
}

// The pixels are stored turned, and the writer is given the transformation that turns them back:
// tag 3 maps to Rotate180, 6 to Rotate90 and 8 to Rotate270.
bool WriteJpeg(const std::string& path, const QImage& upright, int orientation) {
    QImageWriter writer(QString::fromStdString(path), "jpeg");
    writer.setTransformation(orientation == 3   ? QImageIOHandler::TransformationRotate180
                             : orientation == 6 ? QImageIOHandler::TransformationRotate90
                             : orientation == 8 ? QImageIOHandler::TransformationRotate270
                                                : QImageIOHandler::TransformationNone);
    writer.setQuality(92);
    return writer.write(StoredFor(upright, orientation).convertToFormat(QImage::Format_RGB32));
}

// Encodes lossy at quality 90, then the mux wraps the bitstream with an EXIF chunk and, for a
// non-empty profile, an ICCP chunk. The flag 1 makes the mux copy each piece. The && chain stops
// at the first failing step, and the three frees below run either way.
bool WriteWebp(const std::string& path, const QImage& upright, int orientation, const std::string& profile) {
    QImage stored = StoredFor(upright, orientation);
    std::vector<uint8_t> rgb = RgbBytes(stored);
    uint8_t* encoded = nullptr;
    size_t size = WebPEncodeRGB(rgb.data(), stored.width(), stored.height(), stored.width() * 3, 90, &encoded);
    if (!size) return false;
    WebPMux* mux = WebPMuxNew();
    WebPData image = {encoded, size};
    std::vector<uint8_t> exif = ExifWithOrientation(orientation);
    WebPData exifData = {exif.data(), exif.size()};
    WebPData assembled = {nullptr, 0};
    WebPData iccp = {reinterpret_cast<const uint8_t*>(profile.data()), profile.size()};
    bool ok = WebPMuxSetImage(mux, &image, 1) == WEBP_MUX_OK && WebPMuxSetChunk(mux, "EXIF", &exifData, 1) == WEBP_MUX_OK &&
              (profile.empty() || WebPMuxSetChunk(mux, "ICCP", &iccp, 1) == WEBP_MUX_OK) &&
              WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK && WriteBytes(path, assembled.bytes, assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    WebPFree(encoded);
    return ok;
}

// Writes a picture where every pixel has one colour. A non-null lab selects CIELAB, and otherwise
// rgb gives the three 0..255 values. The whole picture is one strip, written row by row, and
// writing stops at the first failing row.
bool WriteTiffColour(const std::string& path, int width, int height, const int* lab, const int* rgb,
                     const std::string& profile) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, lab ? PHOTOMETRIC_CIELAB : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    if (!profile.empty()) TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.data());
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        if (lab) {
            // CIELAB TIFF keeps L in 0..255 for 0..100, and a and b as signed bytes. So L = 50
            // gives lround(127.5) = 128, and a = -20 gives the byte 236.
            row[size_t(x) * 3] = uint8_t(std::lround(lab[0] * 255.0 / 100));
            row[size_t(x) * 3 + 1] = uint8_t(int8_t(lab[1]));
            row[size_t(x) * 3 + 2] = uint8_t(int8_t(lab[2]));
        } else {
            for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + size_t(c)] = uint8_t(rgb[c]);
        }
    }
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    TIFFClose(tif);
    return ok;
}

namespace {

// Writes one deflate-compressed directory into an already open file, with the whole picture as a
// single strip. TIFFWriteDirectory closes that directory, so the next call starts a new one.
// subfileType is 0 for the main picture.
bool WriteTiffRgb(TIFF* tif, const QImage& image, int orientation, uint32_t subfileType) {
    std::vector<uint8_t> rgb = RgbBytes(image);
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, subfileType);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(orientation));
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(image.height()));
    if (TIFFWriteEncodedStrip(tif, 0, rgb.data(), tmsize_t(rgb.size())) < 0) return false;
    return TIFFWriteDirectory(tif) != 0;
}

} // namespace

// The main picture is the first directory. With reduced set, a half-size copy follows as a second
// directory marked FILETYPE_REDUCEDIMAGE, carrying the same orientation. For 480 x 320 with tag 3,
// that gives 480 x 320, then 240 x 160.
bool WriteTiff(const std::string& path, const QImage& upright, int orientation, bool reduced) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    QImage stored = StoredFor(upright, orientation);
    bool ok = WriteTiffRgb(tif, stored, orientation, 0);
    if (ok && reduced)
        ok = WriteTiffRgb(tif, stored.scaled(stored.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                          orientation, FILETYPE_REDUCEDIMAGE);
    TIFFClose(tif);
    return ok;
}

namespace {

// A libheif writer that appends each chunk to the std::vector passed as userdata and always
// reports success. The lambda captures nothing, so it converts to the plain function pointer the
// struct needs.
heif_writer WriterToVector() {
    heif_writer writer {};
    writer.writer_api_version = 1;
    writer.write = [](heif_context*, const void* data, size_t size, void* userdata) {
        auto* out = static_cast<std::vector<uint8_t>*>(userdata);
        out->insert(out->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        return heif_error {heif_error_Ok, heif_suberror_Unspecified, "ok"};
    };
    return writer;
}

} // namespace

bool WriteHeif(const std::string& path, const QImage& upright, int orientation, bool avif, int thumbnail,
               const std::string& profile) {
    // Interleaved 8-bit RGB matches the heif_chroma_interleaved_RGB plane created below. Its 3
    // bytes per pixel are what the row copy counts on.
    QImage stored = StoredFor(upright, orientation).convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    // The encoder is HEVC for HEIC or AV1 for AVIF. The chain stops at the first call that does
    // not return heif_error_Ok.
    bool ok = heif_context_get_encoder_for_format(context, avif ? heif_compression_AV1 : heif_compression_HEVC, &encoder)
                  .code == heif_error_Ok &&
              heif_image_create(stored.width(), stored.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                                &image)
                      .code == heif_error_Ok &&
              heif_image_add_plane(image, heif_channel_interleaved, stored.width(), stored.height(), 8).code ==
                  heif_error_Ok;
    if (ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // Rows are copied one at a time because libheif's stride and Qt's scanline length can
        // differ.
        for (int y = 0; y < stored.height(); ++y) std::memcpy(plane + y * stride, stored.constScanLine(y), stored.width() * 3);
        if (!profile.empty()) heif_image_set_raw_color_profile(image, "prof", profile.data(), profile.size());
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_encoding_options* options = heif_encoding_options_alloc();
        // The tag is passed as heif_orientation by casting its number, so 6 here is the same 6 as
        // in Exif.
        options->image_orientation = heif_orientation(orientation);
        heif_image_handle* handle = nullptr;
        ok = heif_context_encode_image(context, image, encoder, options, &handle).code == heif_error_Ok;
        // A positive thumbnail value adds a thumbnail of that bounding size, encoded with the same
        // encoder and options. A value of 0 or below skips it.
        if (ok && thumbnail > 0) {
            heif_image_handle* thumb = nullptr;
            ok = heif_context_encode_thumbnail(context, image, handle, encoder, options, thumbnail, &thumb).code == heif_error_Ok;
            if (thumb) heif_image_handle_release(thumb);
        }
        if (handle) heif_image_handle_release(handle);
        heif_encoding_options_free(options);
    }
    std::vector<uint8_t> bytes;
    if (ok) {
        heif_writer writer = WriterToVector();
        // The whole file is assembled in memory first and reaches disk only through WriteBytes.
        ok = heif_context_write(context, &writer, &bytes).code == heif_error_Ok && WriteBytes(path, bytes.data(), bytes.size());
    }
    if (image) heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(context);
    return ok;
}

namespace {

// Declared here so the public WriteDng and WriteBayerDng can forward to it before its definition.
bool WriteDngFile(const std::string& path, const QImage& upright, int orientation, const QImage* preview, bool bayer);

} // namespace

// A full-colour linear DNG: three 16-bit samples per pixel, with no colour filter.
bool WriteDng(const std::string& path, const QImage& upright, int orientation, const QImage* preview) {
    return WriteDngFile(path, upright, orientation, preview, false);
}

// Always upright (tag 1), with one filtered sample per pixel and the given preview.
bool WriteBayerDng(const std::string& path, const QImage& upright, const QImage& preview) {
    return WriteDngFile(path, upright, 1, &preview, true);
}

namespace {

// Writes two directories. The first is a JPEG preview in YCbCr that also carries the DNG tags. The
// second is the raw data, which libtiff links as the one SubIFD announced by TIFFTAG_SUBIFD,
// filling in its offset when that directory is written.
bool WriteDngFile(const std::string& path, const QImage& upright, int orientation, const QImage* preview, bool bayer) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    const QImage stored = StoredFor(upright, orientation);
    const uint8_t version[4] = {1, 4, 0, 0};
    // An identity colour matrix and an equal as-shot neutral.
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float neutral[3] = {1, 1, 1};
    uint64_t subIfd = 0;
    bool ok = true;

    // The first directory: the camera's preview (or a tiny stand-in), and the DNG tags.
    const QImage shown = preview ? StoredFor(*preview, orientation) : stored.scaled(8, 4);
    // Without a preview, the stored picture shrunk to 8 x 4 takes its place; it is already turned.
    // A given preview is turned with the same orientation, so both directories agree with the one
    // tag.
    const QByteArray jpeg = JpegBytes(shown);
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(shown.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(shown.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(shown.height()));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(orientation));
    TIFFSetField(tif, TIFFTAG_MAKE, "Glimmerbox");
    TIFFSetField(tif, TIFFTAG_MODEL, "Test Camera");
    TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, "Glimmerbox Test Camera");
    TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, identity);
    TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    TIFFSetField(tif, TIFFTAG_CALIBRATIONILLUMINANT1, uint16_t(21));
    TIFFSetField(tif, TIFFTAG_SUBIFD, 1, &subIfd);
    // The preview's strip is a whole JPEG file, as cameras store it.
    ok = TIFFWriteRawStrip(tif, 0, const_cast<char*>(jpeg.data()), jpeg.size()) >= 0 && TIFFWriteDirectory(tif);

    // The sub-directory: the RAW data, linear RGB of 16 bits, or one sample per pixel
    // of the colour its filter lets through.
    QImage rgb = stored.convertToFormat(QImage::Format_RGB888);
    std::vector<uint16_t> samples;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width() * 3; ++x) {
            // x counts bytes in the row, so x / 3 is the pixel and x % 3 its channel. Row 0 gives
            // red, green, red and so on, and row 1 gives green, blue. For pixel (1, 1), colour = 1
            // + 1 = 2, so only its blue byte at x = 5 is kept. Multiplying by 257 maps 0..255 onto
            // 0..65535.
            const int colour = (y % 2) + (x / 3 % 2); // R G / G B: 0 red, 1 green, 2 blue
            if (!bayer || x % 3 == colour) samples.push_back(uint16_t(rgb.constScanLine(y)[x]) * 257);
        }
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(rgb.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, bayer ? 1 : 3);
    if (bayer) {
        const uint16_t dimensions[2] = {2, 2};
        // A 2 x 2 red, green / green, blue pattern, matching the sample selection above.
        const uint8_t pattern[4] = {0, 1, 1, 2};
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, 32803); // colour filter array
        TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, dimensions);
        TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, pattern);
    } else {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, 34892); // linear raw
    }
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(rgb.height()));
    // The byte count is samples * 2: width * height samples for the Bayer file, three times that
    // otherwise. If the preview directory failed, the raw directory is not written, but the file
    // is still closed.
    ok = ok && TIFFWriteEncodedStrip(tif, 0, samples.data(), tmsize_t(samples.size() * 2)) >= 0 && TIFFWriteDirectory(tif);
    TIFFClose(tif);
    return ok;
}

} // namespace

} // namespace gb::testpictures
