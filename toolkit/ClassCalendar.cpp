/*
 * Converts between day counts and QDate through DateParts, and forwards each wrapper call to a
 * CalendarControl with its dates converted. Each getter returns 0 and each setter does nothing
 * when no control exists. Selection changes reach Events.Change through Extender_Send, which
 * watches WM_NOTIFY messages.
 */
#include "ClassCalendar.h"

#include "GeneralCommonControlsEx.h"
#include "ToolkitSupport.h"
#include "platform/Conventions.h"

#include <QTextCharFormat>
#include <cmath>

namespace gb {

QDate DateOfDayCount(double days) {
    // floor drops the time of day: 100.75 gives day 100, and -0.5 gives day -1.
    DateParts p = PartsFromDate(std::floor(days));
    return QDate(p.year, p.month, p.day);
}

double DayCountOfDate(QDate date) {
    // An invalid date gives 0, the same count as the start date of the scale.
    if (!date.isValid()) return 0;
    DateParts p;
    p.year = date.year();
    p.month = date.month();
    p.day = date.day();
    return DateFromParts(p);
}

void ClassCalendar::Create(Hwnd hWnd, std::intptr_t hDC) {
    uint32_t style = 0x54000000u + uint32_t(Style);
    if (MultiSelect) style |= 0x2;
    CreateControl(hWnd, hDC, style);
}

int32_t ClassCalendar::Column() const { return Control() ? Control()->minimumSizeHint().width() : 0; }
int32_t ClassCalendar::Row() const { return Control() ? Control()->minimumSizeHint().height() : 0; }

void ClassCalendar::Colors(int32_t part, uint32_t colour) {
    if (!Control()) return;
    QPalette p = Control()->palette();
    QColor c = ColorOf(colour);
    switch (part) {
    case 0: p.setColor(QPalette::Window, c); break;
    case 1: p.setColor(QPalette::Text, c); break;
    case 2: p.setColor(QPalette::Highlight, c); break;
    case 3: p.setColor(QPalette::HighlightedText, c); break;
    case 4: p.setColor(QPalette::Base, c); break;
    case 5: p.setColor(QPalette::PlaceholderText, c); break;
    // An unknown part returns before setPalette, so nothing changes.
    default: return;
    }
    Control()->setPalette(p);
}

double ClassCalendar::Current() const { return Control() ? DayCountOfDate(Control()->selectedDate()) : 0; }

void ClassCalendar::SetCurrent(double date) {
    // Selects the single day as a range of one, so a MultiSelect range shrinks to that day.
    if (Control()) Control()->SetRange(DateOfDayCount(date), DateOfDayCount(date));
}

void ClassCalendar::Range(double minimum, double maximum) {
    if (Control()) Control()->setDateRange(DateOfDayCount(minimum), DateOfDayCount(maximum));
}

int32_t ClassCalendar::SelLimit() const { return Control() ? Control()->Limit() : 0; }

void ClassCalendar::SetSelLimit(int32_t days) {
    if (Control()) Control()->SetLimit(days);
}

double ClassCalendar::SelMin() const { return Control() ? DayCountOfDate(Control()->First()) : 0; }
double ClassCalendar::SelMax() const { return Control() ? DayCountOfDate(Control()->Last()) : 0; }

bool ClassCalendar::SelRange(double minimum, double maximum) {
    return Control() && Control()->SetRange(DateOfDayCount(minimum), DateOfDayCount(maximum));
}

void ClassCalendar::Extender_Send(unsigned& wmInfo, WParam&, LParam& lParam) {
    if (wmInfo != WM_NOTIFY || !lParam || !hCalendar) return;
    const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
    // Only MCN_SELCHANGE sent by this calendar fires Change; notifications of other controls in
    // the same parent are ignored.
    if (header->hwndFrom == hCalendar && header->code == MCN_SELCHANGE && Events.Change) Events.Change();
}

} // namespace gb
