// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// A date as PDF files, XMP packets, ExifTool and people write it, read leniently and written
// canonically. Read:
// - PDF dates, "D:" optional, to any precision from the year ("D:2024", "D:20240501"), with
//   no zone, "Z", "Z'" (LibreOffice), "Z00'00'" (Ghostscript, macOS), "+05'30'", "+05'30",
//   "-0800" or "+05";
// - ISO 8601 as XMP writes it ("2024", "2024-05", "2024-05-01T14:30:00.25+02:00"), a blank
//   for the "T", months and days of one digit, a zone "+0200" or after a blank;
// - ExifTool's "2024:05:01 14:30:00" with "Z" or "+02:00".
// Days not on the calendar, hours past 23 and zones past 23:59 are no date. Pure C++17 and
// libqpdf: the toolkit, the window and the command line read dates with this alone.
class PdfDate {
public:
    enum class Form { Pdf, Iso, Exif };

    static std::optional<PdfDate> read(const std::string& text);
    // A full date and time; `eastMinutes` the zone's offset from UTC (east positive), none for
    // a date of no zone. nullopt for parts that are no date.
    static std::optional<PdfDate> of(int year, int month, int day, int hour, int minute, int second,
                                     std::optional<int> eastMinutes);

    // "D:YYYYMMDDHHmmSS+HH'mm'" ("Z" for UTC) to the precision read.
    std::string pdf() const;
    // ISO 8601 as XMP writes dates, to the precision read; a zone only with a time of day.
    std::string xmp() const;
    // ExifTool's form, as it shows a PDF date: every part, missing ones as the first of their
    // kind, "Z" or "+HH:MM" when there is a zone.
    std::string exif() const;

    // This date to the second, missing parts the first of their kind.
    PdfDate whole() const {
        PdfDate d = *this;
        d.precision_ = 6;
        return d;
    }

    // The same moment: both with zones and equal in UTC, or both without and equal on the
    // clock. Missing parts count as the first of their kind.
    bool sameInstant(const PdfDate& other) const;

    // The same reading of the clock, whatever the zones.
    bool sameClock(const PdfDate& other) const { return clockSeconds() == other.clockSeconds(); }

    Form form() const { return form_; }
    bool hasZone() const { return zone_ != Zone::None; }
    // The zone's offset from UTC in minutes, east positive; none for a date of no zone.
    std::optional<int> eastMinutes() const {
        return hasZone() ? std::optional<int>(eastMinutes_) : std::nullopt;
    }

private:
    enum class Zone { None, Utc, Offset };

    PdfDate() = default;
    bool valid() const;
    long long clockSeconds() const;  // seconds since 1970 as if the clock were UTC

    int year_ = 0, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
    int precision_ = 1;  // parts read: 1 the year ... 6 the second
    Zone zone_ = Zone::None;
    int eastMinutes_ = 0;
    Form form_ = Form::Pdf;
};
