#include "LibraryDragData.h"

#include "library/GeneralLibrary.h"
#include "platform/EventLog.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "shell/GeneralWin32ExAPI.h"

#include <QUrl>

namespace gb {
namespace {

const QString kUriList = QStringLiteral("text/uri-list");

} // namespace

// Beside the program, or in the settings folder when the program's folder is read-only.
std::string LibraryDragData::ExportFile() { return ProgramWorkFolder() + "/お気に入り ﾃﾞｰﾀﾍﾞｰｽ"; }

LibraryDragData::LibraryDragData() = default;

QStringList LibraryDragData::formats() const { return {kUriList}; }

bool LibraryDragData::hasFormat(const QString& mimeType) const { return mimeType == kUriList; }

QVariant LibraryDragData::retrieveData(const QString& mimeType, QMetaType type) const {
    if (mimeType != kUriList) return {};
    if (!exported_) {
        // A failing export still offers the path; the target finds no file or the
        // one from before. A message box cannot interrupt a drag: it goes to the log.
        if (!ExportLibraryList(ExportFile())) WriteEventLog("お気に入りを書き出せませんでした: " + ExportFile());
        exported_ = true;
    }
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(ExportFile()));
    if (type.id() == QMetaType::QByteArray || type.id() == QMetaType::QString) return url.toEncoded() + "\r\n";
    return QVariant(QList<QVariant>{url});
}

void LibraryDragData::DragEnded(Qt::DropAction action) {
    // The copy this program wrote for the drag; one that cannot be removed is written
    // over by the next drag.
    if (action == Qt::IgnoreAction && FileExists(ExportFile())) (void)RemoveFile(ExportFile());
}

} // namespace gb
