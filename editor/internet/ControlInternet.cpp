/*
 * Wraps an AsyncDownloads object in a small fixed-size widget whose painted globe shows whether
 * downloads are pending, and relays finished downloads to Events.AsyncReadComplete. Parse decodes
 * a page, walks its tags and reports each new attribute value through Events.Parse while
 * collecting the values in dataBase_. Hyperlink is a small value holding the top-level window's
 * handle and passes web addresses to the desktop.
 */
#include "ControlInternet.h"

#include "app/GeneralMain.h"
#include "platform/ErrorRecord.h"
#include "platform/desktop/ShellExecute.h"
#include "platform/net/WebPageText.h"

#include <QPainter>

namespace gb {

ControlInternet::ControlInternet(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSize, kSize);
    // Repaints first so the globe turns grey when this was the last pending download, then passes
    // the result on if a handler is set.
    downloads_.Completed = [this](const AsyncResult& result) {
        update();
        if (Events.AsyncReadComplete) Events.AsyncReadComplete(result);
    };
}

bool ControlInternet::AsyncRead(const std::string& Url, int AsyncType, const std::string& Key) {
    std::string reason;
    if (!downloads_.Start(Url, AsyncReadType(AsyncType), Key, reason)) {
        // A refused start raises the object error with the platform's reason and the address
        // appended, and repaints nothing.
        Err().Raise(kObjectError, reason + " (" + Url + ")", "ControlInternet");
        std::string text;
        LogError(text);
        return false;
    }
    // Repaint so the globe turns blue for the new pending download.
    update();
    return true;
}

void ControlInternet::CancelAsyncReads(const std::vector<std::string>& Keys) {
    for (const std::string& key : Keys) downloads_.Cancel(key);
    update();
}

// The container is the handle of the control's top-level window.
ControlInternet::Hyperlink ControlInternet::HyperLink() const { return Hyperlink(HandleOf(window())); }

bool ControlInternet::Hyperlink::NavigateTo(const std::string& Target, const std::string&, const std::string&) const {
    // Only a web address goes to the browser: a local path or another scheme would have
    // the desktop open or run whatever the album's shortcut names.
    if (!AsyncDownloads::IsWebAddress(Target)) return false;
    return ShellExecute(container_, "open", Target, "", "", 1);
}

void ControlInternet::Parse(int16_t Key, const std::string&, std::string_view Stream, const std::string& TagTitle,
                            const std::string& ParamTitle, std::string_view ContentType) {
    // Both are cleared, so a value is reported once per call rather than once per control
    // lifetime.
    dataBase_.clear();
    known_.clear();
    const std::string text = DecodeWebPage(Stream, ContentType);
    for (const TagInfo& tag : ScanTags(text)) {
        if (!SameName(tag.Name, TagTitle)) continue;
        for (const TagAttribute& attribute : tag.Attributes) {
            if (!SameName(attribute.Name, ParamTitle)) continue;
            // insert fails for a value already seen in this call: a link appearing twice in the
            // page raises one event.
            if (!known_.insert(attribute.Value).second) continue;
            dataBase_.push_back(attribute.Value);
            if (Events.Parse) Events.Parse(attribute.Value, Key);
        }
    }
}

// A small globe, blue while downloads are pending.
void ControlInternet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = downloads_.Pending() > 0 ? QColor(30, 110, 210) : palette().color(QPalette::Mid);
    p.setPen(QPen(ink, 1.5));
    p.setBrush(Qt::NoBrush);
    const QRectF globe(3, 3, kSize - 6, kSize - 6);
    p.drawEllipse(globe);
    // The inner ellipse is inset by width / 3.5 on each side: with kSize 24 the globe is 18 wide
    // and this meridian about 7.7 wide.
    p.drawEllipse(globe.adjusted(globe.width() / 3.5, 0, -globe.width() / 3.5, 0));
    p.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    p.drawLine(QPointF(globe.center().x(), globe.top()), QPointF(globe.center().x(), globe.bottom()));
}

} // namespace gb
