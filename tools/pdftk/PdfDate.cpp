// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfDate.h"

#include <qpdf/QUtil.hh>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// A read position over its own copy of the text. peek gives '\0' at the end, so checks on a
// character need no separate end test.
class Cursor {
public:
    explicit Cursor(std::string text) : s_(std::move(text)) {}

    bool atEnd() const { return i_ == s_.size(); }
    char peek() const { return atEnd() ? '\0' : s_[i_]; }
    bool eat(char c) {
        if (peek() != c) {
            return false;
        }
        ++i_;
        return true;
    }
    void skipBlanks() {
        while (peek() == ' ' || peek() == '\t') {
            ++i_;
        }
    }
    // Counts digits from the current position without moving.
    size_t digitRun() const {
        size_t n = 0;
        while (i_ + n < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + n]))) {
            ++n;
        }
        return n;
    }
    bool skipDigits() {
        const size_t n = digitRun();
        i_ += n;
        return n > 0;
    }
    // At least `least` digits, up to `most` of them.
    bool number(size_t least, size_t most, int& out) {
        // Takes no more than `most` digits and leaves the rest for the next call. For example,
        // number(4, 4) on "20240501" reads 2024 and leaves "0501".
        const size_t n = std::min(digitRun(), most);
        if (n < least) {
            return false;
        }
        out = std::atoi(s_.substr(i_, n).c_str());
        i_ += n;
        return true;
    }

private:
    std::string s_;
    size_t i_ = 0;
};

bool leap(int year) {
    // The Gregorian rule: 1900 is not a leap year and 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12; valid() checks that range before it calls this.
    return month == 2 && leap(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar.
long long daysSinceEpoch(int year, int month, int day) {
    // Counts years from March, so a leap day is the last day of its year, in 400-year eras of
    // 146097 days. Trace for 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080; then 4 ×
    // 146097 + 135080 − 719468 = 0.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<long long>(era) * 146097 + doe - 719468;
}

// "HH", "HH'", "HHmm", "HH'mm", "HH'mm'", "HH:mm" after a zone's sign; false for other text.
bool offsetDigits(Cursor& c, int& hours, int& minutes) {
    // Minutes start at 0, so "+05" gives five hours and no minutes.
    minutes = 0;
    if (!c.number(2, 2, hours)) {
        return false;
    }
    const bool apostrophe = c.eat('\'') || c.eat(':');
    // Traces: "05'30'" reads 5 and 30 and then eats the closing apostrophe. "0800" reads 8 and 0.
    // "05'" ends after the apostrophe with 0 minutes. "05x" fails because text follows without a
    // separator, and "0530x" fails at the final end check.
    if (c.digitRun() == 2) {
        c.number(2, 2, minutes);
        c.eat('\'');
    } else if (!apostrophe && !c.atEnd()) {
        return false;
    }
    return c.atEnd();
}

std::string twoDigits(int n) {
    char text[4];
    // The value is taken modulo 100, so a year is written as two calls, "20" and "24" for 2024.
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

// "+05:30", as XMP and ExifTool write an offset.
std::string colonOffset(int eastMinutes) {
    const int minutes = std::abs(eastMinutes);
    // Example: -330 gives "-05:30".
    return (eastMinutes < 0 ? "-" : "+") + twoDigits(minutes / 60) + ":" + twoDigits(minutes % 60);
}

}  // namespace

std::optional<PdfDate> PdfDate::read(const std::string& text) {
    // A text of only blanks, or an empty one, is no date.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::string s = text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
    const bool prefixed = s.compare(0, 2, "D:") == 0;
    Cursor c(prefixed ? s.substr(2) : s);
    PdfDate d;
    int sign = 0;
    int zoneHours = 0, zoneMinutes = 0;
    const size_t run = c.digitRun();
    // A "D:" prefix or a run of more than four digits means the PDF form. A bare "2024" goes to
    // the ISO branch, which gives the same year with form Iso.
    if (prefixed || run > 4) {
        // PDF: pairs of digits after the year, each needing the one before.
        if (run < 4 || run > 14 || run % 2 != 0) {
            return std::nullopt;
        }
        int* parts[] = {&d.year_, &d.month_, &d.day_, &d.hour_, &d.minute_, &d.second_};
        c.number(4, 4, d.year_);
        d.precision_ = static_cast<int>(run / 2) - 1;
        for (int p = 1; p < d.precision_; ++p) {
            c.number(2, 2, *parts[p]);
        }
        // Traces of the forms allowed after Z: end of text; a single "'"; or "00'00'", which
        // offsetDigits reads as zero.
        if (c.eat('Z')) {
            d.zone_ = Zone::Utc;
            // What some producers put after the Z: nothing said but UTC again.
            if (!c.atEnd() && !(c.eat('\'') && c.atEnd()) &&
                !(offsetDigits(c, zoneHours, zoneMinutes) && zoneHours == 0 && zoneMinutes == 0)) {
                return std::nullopt;
            }
        } else if (c.peek() == '+' || c.peek() == '-') {
            // Only the sign is noted here; the zone is set after the range check below.
            sign = c.peek() == '-' ? -1 : 1;
            c.eat(c.peek());
            if (!offsetDigits(c, zoneHours, zoneMinutes)) {
                return std::nullopt;
            }
        } else if (!c.atEnd()) {
            return std::nullopt;
        }
    } else {
        // ISO 8601, or ExifTool's colons in the date.
        d.form_ = Form::Iso;
        if (!c.number(4, 4, d.year_)) {
            return std::nullopt;
        }
        // The separator after the year sets the form. The same separator must come between month
        // and day, so "2024-05:01" fails at the final end check.
        const char separator = c.peek();
        if (separator == '-' || separator == ':') {
            d.form_ = separator == ':' ? Form::Exif : Form::Iso;
            c.eat(separator);
            if (!c.number(1, 2, d.month_)) {
                return std::nullopt;
            }
            d.precision_ = 2;
            if (c.eat(separator)) {
                if (!c.number(1, 2, d.day_)) {
                    return std::nullopt;
                }
                d.precision_ = 3;
                // A "T" demands a time. Without one, blanks may separate a time, and a date
                // followed only by blanks stays a date alone.
                const bool t = c.eat('T') || c.eat('t');
                if (!t) {
                    c.skipBlanks();
                }
                if (t || !c.atEnd()) {
                    if (!c.number(1, 2, d.hour_) || !c.eat(':') || !c.number(2, 2, d.minute_)) {
                        return std::nullopt;
                    }
                    // This branch never sets precision 4; only PDF dates read the hour without the
                    // minute.
                    d.precision_ = 5;
                    if (c.eat(':')) {
                        if (!c.number(2, 2, d.second_)) {
                            return std::nullopt;
                        }
                        d.precision_ = 6;
                        // Fractional seconds are checked and dropped. A "." or "," with no digits
                        // after it is rejected.
                        if ((c.eat('.') || c.eat(',')) && !c.skipDigits()) {
                            return std::nullopt;
                        }
                    }
                    // A blank is allowed before the zone. A zone is read only after a time; after
                    // a date alone it fails the end check.
                    c.skipBlanks();
                    if (c.eat('Z') || c.eat('z')) {
                        d.zone_ = Zone::Utc;
                    } else if (c.peek() == '+' || c.peek() == '-') {
                        sign = c.peek() == '-' ? -1 : 1;
                        c.eat(c.peek());
                        if (!offsetDigits(c, zoneHours, zoneMinutes)) {
                            return std::nullopt;
                        }
                    }
                }
            }
        }
        if (!c.atEnd()) {
            return std::nullopt;
        }
    }
    if (sign != 0) {
        // "+24" or "+05'60" is rejected. A zone of +00:00 becomes Offset, not Utc, so pdf() can
        // keep "+00'00'".
        if (zoneHours > 23 || zoneMinutes > 59) {
            return std::nullopt;
        }
        d.zone_ = Zone::Offset;
        d.eastMinutes_ = sign * (zoneHours * 60 + zoneMinutes);
    }
    // Catches days off the calendar, such as "D:20240230", and hours past 23.
    if (!d.valid()) {
        return std::nullopt;
    }
    return d;
}

std::optional<PdfDate> PdfDate::of(int year, int month, int day, int hour, int minute, int second,
                                   std::optional<int> eastMinutes) {
    PdfDate d;
    d.year_ = year;
    d.month_ = month;
    d.day_ = day;
    d.hour_ = hour;
    d.minute_ = minute;
    d.second_ = second;
    d.precision_ = 6;
    if (eastMinutes) {
        d.zone_ = Zone::Offset;
        d.eastMinutes_ = *eastMinutes;
    }
    // valid() does not look at the zone, so its bound of under 24 hours is checked here.
    if (!d.valid() || std::abs(d.eastMinutes_) >= 24 * 60) {
        return std::nullopt;
    }
    return d;
}

bool PdfDate::valid() const {
    // The && chain checks the month before daysIn indexes its table with it.
    return year_ >= 0 && year_ <= 9999 && month_ >= 1 && month_ <= 12 && day_ >= 1 &&
           day_ <= daysIn(year_, month_) && hour_ >= 0 && hour_ <= 23 && minute_ >= 0 &&
           minute_ <= 59 && second_ >= 0 && second_ <= 59;
}

std::string PdfDate::pdf() const {
    // libqpdf writes "Z" for any zero offset; a local zone of UTC's time keeps "+00'00'".
    if (precision_ == 6 && (zone_ == Zone::Utc || (zone_ == Zone::Offset && eastMinutes_ != 0))) {
        // QPDFTime counts the zone in minutes before UTC: west is positive.
        return QUtil::qpdf_time_to_pdf_time(
            QUtil::QPDFTime(year_, month_, day_, hour_, minute_, second_, -eastMinutes_));
    }
    // Trace at precision 3: the loop runs for p 1 and 2, appending month and day, so 2024-05-01
    // gives "D:20240501".
    const int parts[] = {month_, day_, hour_, minute_, second_};
    std::string out = "D:" + twoDigits(year_ / 100) + twoDigits(year_);
    for (int p = 1; p < precision_; ++p) {
        out += twoDigits(parts[p - 1]);
    }
    if (zone_ == Zone::Utc) {
        out += 'Z';
    } else if (zone_ == Zone::Offset) {
        // Written as "+05'30'" for 330 minutes. A date with no zone gets no suffix.
        const int minutes = std::abs(eastMinutes_);
        out += (eastMinutes_ < 0 ? "-" : "+") + twoDigits(minutes / 60) + "'" +
               twoDigits(minutes % 60) + "'";
    }
    return out;
}

std::string PdfDate::xmp() const {
    // Below full precision, or with no zone, the text is built by hand.
    if (precision_ == 6 && zone_ != Zone::None) {
        return QUtil::qpdf_time_to_iso8601(
            QUtil::QPDFTime(year_, month_, day_, hour_, minute_, second_, -eastMinutes_));
    }
    std::string out = twoDigits(year_ / 100) + twoDigits(year_);
    // Precision 5 writes "T14:30" without seconds. Precision 4, from a PDF date to the hour, also
    // writes the minute ("T14:00"). A date with no time drops its zone.
    if (precision_ >= 2) {
        out += "-" + twoDigits(month_);
    }
    if (precision_ >= 3) {
        out += "-" + twoDigits(day_);
    }
    if (precision_ >= 4) {
        out += "T" + twoDigits(hour_) + ":" + twoDigits(minute_);
        if (precision_ == 6) {
            out += ":" + twoDigits(second_);
        }
        // Here an offset of zero is written "Z", unlike pdf().
        if (zone_ == Zone::Utc || (zone_ == Zone::Offset && eastMinutes_ == 0)) {
            out += 'Z';
        } else if (zone_ == Zone::Offset) {
            out += colonOffset(eastMinutes_);
        }
    }
    return out;
}

std::string PdfDate::exif() const {
    // Missing parts come out as their defaults: month and day 1, the time 00:00:00.
    std::string out = twoDigits(year_ / 100) + twoDigits(year_) + ":" + twoDigits(month_) + ":" +
                      twoDigits(day_) + " " + twoDigits(hour_) + ":" + twoDigits(minute_) + ":" +
                      twoDigits(second_);
    if (zone_ == Zone::Utc) {
        out += 'Z';
    } else if (zone_ == Zone::Offset) {
        // A zero offset is written "+00:00" here; only a UTC zone gives "Z".
        out += colonOffset(eastMinutes_);
    }
    return out;
}

long long PdfDate::clockSeconds() const {
    // Example: 1970-01-02 01:00:00 gives 86400 + 3600 = 90000.
    return daysSinceEpoch(year_, month_, day_) * 86400 + hour_ * 3600 + minute_ * 60 + second_;
}

bool PdfDate::sameInstant(const PdfDate& other) const {
    if (hasZone() != other.hasZone()) {
        return false;
    }
    // Subtracting the offset gives UTC time. 12:00+02:00 and 10:00Z both come to the same count.
    // Dates without zones have an offset of 0, so their clocks are compared.
    return clockSeconds() - eastMinutes_ * 60 == other.clockSeconds() - other.eastMinutes_ * 60;
}
