/*
 * Builds a modal dialog from a template in dialog units and routes its events through a
 * window-procedure-style callback. The constructor sizes and creates the controls; Run sends
 * WM_INITDIALOG, then runs the modal loop. Buttons, Enter, Escape and closing only send
 * WM_COMMAND, so the dialog ends only when the procedure calls End, and Run returns that value.
 */
#include "DialogBox.h"

#include "Cp932.h"
#include "ModalEcho.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QValidator>
#include <map>

namespace gb {
namespace {

// Accepts only texts that code page 932 can hold exactly.
class Cp932Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        // Invalid makes Qt reject the keystroke or paste itself, so the field never holds text the
        // conversion would alter.
        return ToCp932(input.toStdString()).exact ? Acceptable : Invalid;
    }
};

class Dialog : public QDialog, public DialogWindow {
public:
    // CustomizeWindowHint with only WindowTitleHint leaves a title bar with no close, minimise or
    // maximise buttons.
    Dialog(QWidget* owner, const DialogTemplate& t, DialogProcedure procedure)
        : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), procedure_(std::move(procedure)) {
        QFont font(QString::fromUtf8(t.fontName.c_str()), t.pointSize);
        setFont(font);
        // Dialog units: a quarter of the average character width across, an eighth of
        // the character height down.
        QFontMetrics metrics(font);
        const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // The 52 letters divided by 26 give twice the average width; adding 1 and halving rounds
        // it, so an advance of 312 pixels gives (12 + 1) / 2 = 6.
        baseX_ = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
        baseY_ = metrics.height();
        setFixedSize(X(t.width), Y(t.height));
        for (const DialogControl& c : t.controls) Create(c);
        if (t.centreOnScreen) CentreOnScreen(owner);
    }

    // The cast is needed only because HandleOf takes a non-const widget.
    Hwnd Handle() const override { return HandleOf(const_cast<Dialog*>(this)); }
    void SetCaption(const std::string& text) override { setWindowTitle(QString::fromStdString(text)); }
    void SetItemText(int id, const std::string& text) override {
        // count guards the lookup so an unknown id adds no map entry; the null widget then fails
        // every cast and nothing changes.
        QWidget* w = items_.count(id) ? items_[id] : nullptr;
        QString q = QString::fromStdString(text);
        if (auto* l = qobject_cast<QLabel*>(w)) l->setText(q);
        else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(q);
        else if (auto* b = qobject_cast<QPushButton*>(w)) b->setText(q);
    }
    std::string ItemText(int id) const override {
        auto it = items_.find(id);
        QWidget* w = it == items_.end() ? nullptr : it->second;
        // An unknown id or an icon label gives an empty string.
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
        if (auto* b = qobject_cast<QPushButton*>(w)) return b->text().toStdString();
        return {};
    }
    Hwnd Item(int id) const override {
        auto it = items_.find(id);
        return it == items_.end() ? 0 : HandleOf(it->second);
    }
    void End(intptr_t result) override {
        result_ = result;
        ended_ = true;
        // done ends exec; the real result travels in result_ and Run returns it.
        done(0);
    }

    intptr_t Run() {
        // A nonzero answer to WM_INITDIALOG asks for default focus: the first non-button tab stop,
        // with an edit's text selected so typing replaces it.
        if (procedure_(*this, WM_INITDIALOG, 0, 0) && firstTabStop_) {
            firstTabStop_->setFocus();
            if (auto* e = qobject_cast<QLineEdit*>(firstTabStop_)) e->selectAll();
        }
        std::string texts;
        // Label texts are joined in ascending id order, because the map is ordered by id.
        for (const auto& [id, w] : items_)
            if (qobject_cast<QLabel*>(w)) texts += ItemText(id);
        EchoModal(this, "Dialog", windowTitle().toStdString(), texts, 0);
        exec();
        // A loop that ended without End returns 2, the same id Escape and closing send.
        return ended_ ? result_ : 2;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            // Escape and Enter go to the procedure as commands 2 and 1 whatever button has focus
            // or is default.
            Command(2);
        } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            Command(1);
        } else {
            QDialog::keyPressEvent(event);
        }
    }
    void closeEvent(QCloseEvent* event) override {
        if (!ended_) {
            // Closing is refused until the procedure calls End; the close becomes command 2 and
            // the procedure decides.
            event->ignore();
            Command(2);
        }
    }
    void reject() override {
        // Overridden so that QDialog's own reject cannot end the loop behind the procedure's back.
        if (!ended_) Command(2);
    }

private:
    // Rounded to nearest: 200 dialog units at baseX 6 give (1200 + 2) / 4 = 300 pixels, 100 at
    // baseY 12 give (1200 + 4) / 8 = 150.
    int X(int dlu) const { return (dlu * baseX_ + 2) / 4; }
    int Y(int dlu) const { return (dlu * baseY_ + 4) / 8; }

    void Command(int id) { procedure_(*this, WM_COMMAND, uintptr_t(id), 0); }

    // The middle of the working area of the owner's screen (the primary screen without
    // an owner). A dialog placed by the program keeps its place when it is shown.
    void CentreOnScreen(QWidget* owner) {
        QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        const QRect area = screen->availableGeometry();
        // On a 1920×1040 working area at the origin, a 300×150 dialog lands at (810, 445).
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }

    void Create(const DialogControl& c) {
        QWidget* w = nullptr;
        switch (c.kind) {
        case DialogControl::Icon: {
            auto* l = new QLabel(this);
            // For an icon the template text is the image's file path, not a caption.
            QPixmap pixmap(QString::fromStdString(c.text));
            l->setPixmap(pixmap);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = l;
            break;
        }
        case DialogControl::Static: {
            auto* l = new QLabel(this);
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = l;
            break;
        }
        case DialogControl::Edit: {
            auto* e = new QLineEdit(this);
            if (c.ansiOnly) e->setValidator(new Cp932Validator(e));
            w = e;
            break;
        }
        case DialogControl::Button: {
            auto* b = new QPushButton(this);
            b->setDefault(c.defaultButton);
            // Focus never makes a button the default, so only the template's default button is
            // marked.
            b->setAutoDefault(false);
            int id = c.id;
            connect(b, &QPushButton::clicked, this, [this, id] { Command(id); });
            w = b;
            break;
        }
        }
        w->setGeometry(X(c.x), Y(c.y), X(c.width), Y(c.height));
        w->setFocusPolicy(c.tabStop ? Qt::StrongFocus : Qt::NoFocus);
        // Buttons never take the first focus; only statics and edits with a tab stop can.
        if (c.tabStop && !firstTabStop_ && c.kind != DialogControl::Button) firstTabStop_ = w;
        // A duplicate id replaces the map entry, leaving the earlier control visible but out of
        // reach of SetItemText, ItemText and Item.
        items_[c.id] = w;
        if (c.kind != DialogControl::Icon) SetItemText(c.id, c.text);
    }

    DialogProcedure procedure_;
    std::map<int, QWidget*> items_;
    QWidget* firstTabStop_ = nullptr;
    int baseX_ = 6, baseY_ = 12;
    intptr_t result_ = 0;
    bool ended_ = false;
};

} // namespace

intptr_t DialogBoxIndirect(Hwnd owner, const DialogTemplate& t, DialogProcedure procedure) {
    // Without a procedure nothing is shown and -1 is returned.
    if (!procedure) return -1;
    // The dialog lives on the stack and is destroyed when this call returns.
    Dialog dialog(WidgetOf(owner), t, std::move(procedure));
    return dialog.Run();
}

} // namespace gb
