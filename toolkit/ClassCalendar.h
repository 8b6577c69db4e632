#pragma once
// The month-calendar wrapper. Dates are day counts from 1899-12-30; with MultiSelect
// a range of at most SelLimit days can be selected.
#include "CalendarControl.h"
#include "ControlWrapper.h"
#include "WrapperEvents.h"

namespace gb {

class ClassCalendar : public WatchingControlWrapper<CalendarControl, KindCalendar, FocusChangeEvents> {
public:
    Hwnd& hCalendar = handle_;

    int32_t Style = 0;
    bool MultiSelect = false;

    void Create(Hwnd hWnd, std::intptr_t hDC);

    // The size of one month.
    int32_t Column() const;
    int32_t Row() const;
    // Parts: 0 background, 1 text, 2 title background, 3 title text, 4 month
    // background, 5 days of the other months.
    void Colors(int32_t part, uint32_t colour);
    double Current() const;
    void SetCurrent(double date);
    void Range(double minimum, double maximum);
    int32_t SelLimit() const;
    void SetSelLimit(int32_t days);
    double SelMin() const;
    double SelMax() const;
    // False, changing nothing, for a range of more than SelLimit days.
    bool SelRange(double minimum, double maximum);

private:
    void Extender_Send(unsigned& wmInfo, WParam& wParam, LParam& lParam) override;
};

// Day counts from 1899-12-30 and dates.
QDate DateOfDayCount(double days);
double DayCountOfDate(QDate date);

} // namespace gb
