/*
 * A self-pipe links SIGUSR1 to the Qt event loop. The signal handler only writes a byte. A
 * QSocketNotifier on the read end drains the pipe and calls WriteMap, which runs on the GUI thread
 * and can touch widgets. WriteMap writes a "state" line, then walks every visible top-level window
 * and its visible descendants. MapWriter turns each control, tab, menu action and visible view
 * item into one tab-separated line. Each line has thirteen fields: the documented ten plus the
 * window's native id in hex and its origin. The whole map is written atomically.
 */
#include "WidgetMap.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTabBar>
#include <QToolButton>
#include <QWhatsThis>
#include <QWidget>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace gb {
namespace {

// A read end of 0 or more marks the hook as installed. The signal handler and the notifier share
// this pipe.
int requestPipe[2] = {-1, -1};

void OnRequest(int) {
    char byte = 1;
    // Only write is called here. On the non-blocking pipe a full buffer drops the byte instead of
    // blocking, and several signals still produce one map.
    [[maybe_unused]] ssize_t n = write(requestPipe[1], &byte, 1);
}

QString Clean(QString text) {
    // A tab or line break in a title or text would split the fields or lines.
    text.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
    return text;
}

class MapWriter {
public:
    void Add(const QString& kind, const QWidget* widget, const QString& text, const QString& tip, const QRect& local,
             bool enabled, bool checked) {
        // The rectangle's origin moves to global coordinates, and its size is kept.
        const QRect global(widget->mapToGlobal(local.topLeft()), local.size());
        // Each line also names its window by the native id and where the program
        // believes that window's origin is, so that a reader can place the control by
        // the window system's own idea of the window (the two can differ for a moment
        // after the window manager placed a window).
        const QWidget* window = widget->window();
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        lines_ << QStringList{kind, Clean(window->windowTitle()), Clean(text), Clean(tip),
                              QString::number(global.x()), QString::number(global.y()),
                              QString::number(global.width()), QString::number(global.height()),
                              enabled ? "1" : "0", checked ? "1" : "0",
                              QString::number(qulonglong(window->internalWinId()), 16), QString::number(origin.x()),
                              QString::number(origin.y())}
                      .join('\t');
    }

    void AddState(const QWidget* active, bool whatsThis) {
        // The state line fills the same thirteen fields, with zero placeholders, so it parses like
        // any control line.
        lines_ << QStringList{"state", active ? Clean(active->windowTitle()) : QString(),
                              whatsThis ? "whats-this" : "", "", "0", "0", "0", "0", "1", "0",
                              active ? QString::number(qulonglong(active->internalWinId()), 16) : "0", "0", "0"}
                      .join('\t');
    }

    void AddWidget(QWidget* w) {
        QString text, tip = w->toolTip();
        bool checked = false;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
            checked = b->isChecked();
            // A tool button showing an action reports the action's text, tip and checked state
            // rather than its own.
            if (auto* t = qobject_cast<QToolButton*>(w); t && t->defaultAction()) {
                text = t->defaultAction()->text();
                tip = t->defaultAction()->toolTip();
                checked = t->defaultAction()->isChecked();
            }
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            text = l->text();
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            text = e->text();
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            text = c->currentText();
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            text = g->title();
        } else if (w->isWindow()) {
            text = w->windowTitle();
        }
        Add(QString::fromLatin1(w->metaObject()->className()), w, text, tip, w->rect(), w->isEnabled(), checked);

        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                Add("tab", w, tabs->tabText(i), tabs->tabToolTip(i), tabs->tabRect(i), tabs->isTabEnabled(i),
                    i == tabs->currentIndex());
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : bar->actions())
                if (a->isVisible() && !a->isSeparator())
                    Add("menubar", w, a->text(), a->toolTip(), bar->actionGeometry(a), a->isEnabled(), a->isChecked());
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            for (QAction* a : menu->actions())
                if (a->isVisible() && !a->isSeparator())
                    Add("menu", w, a->text(), a->toolTip(), menu->actionGeometry(a), a->isEnabled(), a->isChecked());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            AddItems(view, QModelIndex(), 0);
        }
    }

    void AddItems(QAbstractItemView* view, const QModelIndex& parent, int depth) {
        QAbstractItemModel* model = view->model();
        // At most 600 rows are taken under each parent, and only column 0. Rows 0, 1, 2 and so on
        // come in model order.
        const int rows = std::min(model->rowCount(parent), 600);
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            const QRect rect = view->visualRect(index);
            // visualRect is relative to the viewport, so the viewport is passed as the widget for
            // mapping. Items scrolled out of view are left out.
            if (rect.isValid() && view->viewport()->rect().intersects(rect))
                Add("item", view->viewport(), index.data().toString(), QString(), rect,
                    bool(model->flags(index) & Qt::ItemIsEnabled), view->selectionModel() &&
                                                                       view->selectionModel()->isSelected(index));
            // Depth runs from 0 to 4, so at most five levels of a tree are listed.
            if (depth < 4 && model->hasChildren(index)) AddItems(view, index, depth + 1);
        }
    }

    void Write(const QString& path, int count) {
        QSaveFile file(path);
        // QSaveFile replaces the file only on commit, so a reader never sees a half-written map.
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(QStringLiteral("# %1\n").arg(count).toUtf8());
        file.write(lines_.join('\n').toUtf8());
        file.write("\n");
        file.commit();
    }

private:
    QStringList lines_;
};

void WriteMap(const QString& path) {
    // The count persists across calls, so the first map is headed "# 1".
    static int count = 0;
    MapWriter map;
    // The program's own state that input depends on: the window that has the focus,
    // and whether "what's this?" mode is waiting for a click.
    map.AddState(QApplication::activeWindow(), QWhatsThis::inWhatsThisMode());
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        map.AddWidget(top);
        // findChildren is recursive, and isVisible also requires every ancestor to be shown.
        for (QWidget* w : top->findChildren<QWidget*>())
            if (w->isVisible()) map.AddWidget(w);
    }
    map.Write(path, ++count);
}

} // namespace

void InstallWidgetMap() {
    const char* file = std::getenv("GLIMMERBOX_WIDGET_MAP");
    // Nothing is installed when the variable is unset or empty, when the hook is already
    // installed, or when there is no QApplication yet.
    if (!file || !*file || requestPipe[0] >= 0 || !qApp) return;
    // Non-blocking mode lets the drain loop below end with -1 once the pipe is empty.
    if (pipe2(requestPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    const QString path = QString::fromLocal8Bit(file);
    auto* notifier = new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [path] {
        char buffer[16];
        while (read(requestPipe[0], buffer, sizeof buffer) > 0) {
        }
        WriteMap(path);
    });
    struct sigaction action {};
    action.sa_handler = OnRequest;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls interrupted by SIGUSR1 rather than failing them with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

} // namespace gb
