#!/usr/bin/env python3
"""Writes the calendar engine's tables from astronomy.

Computes with PyEphem (Debian package python3-ephem) the instants of the new moons and of the
24 solar terms, in China Standard Time (UTC+8), and applies the calendar rules:
  - a solar term falls when the apparent geocentric longitude of the Sun, referred to the true
    equinox of date, reaches a multiple of 15 degrees (小寒 285, 大寒 300, ..., 冬至 270);
  - a lunar month begins on the day (UTC+8) of its new moon, when the apparent longitudes of
    the Moon and the Sun are equal, and runs to the day before the next one;
  - the month holding the winter solstice (冬至) is the eleventh;
  - when there are 13 months from one eleventh month to the next, the first of them without a
    principal term (大寒, 雨水, 春分, ... 冬至) is the leap month and takes the number of the
    month before it.

Files (paths relative to the repository):
  calendar/data/seed-tables.tsv  in: the tables for 1901..2050 as they were first typed in
  calendar/data/mends.tsv        in: where those tables were corrected, what they had and why
  calendar/data/overrides.tsv    in: solar terms kept on the day the first tables give,
                                     against the computed instant (all within minutes of
                                     midnight); and the published day of every new moon and
                                     term after 2030 computed within a minute of midnight
  calendar/data/lunar-months.tsv out: every lunar month touching 1900..2100 with its new moon
  calendar/data/solar-terms.tsv  out: every solar term of 1900..2100 with its instant
  calendar/DateCnTables.h        out: the packed tables the engine decodes, packed from the two
                                      files above

The generator fails unless the packed tables for 1901..2050 equal the first tables with the
mends applied, byte for byte.

After 2030 a new moon or term computed within PUBLISHED_WINDOW seconds of midnight is closer
to midnight than the uncertainty of delta T that far ahead, so the day depends on the model.
Such an event takes the day the published tables give (those built from the observatories'
calendars), listed in overrides.tsv with the instants of each source; the generator refuses
to write tables while one is not listed. The listed day may be the computed one.

Usage: gen_calendar_tables.py [--check | --emit FILE PATH] [--near-midnight MINUTES] [REPO]
  --check           write nothing; fail if a checked-in output differs from the generated one
  --emit            write only the output FILE (as named above) to PATH
  --near-midnight   list the new moons and terms within MINUTES of midnight (UTC+8)
"""

import argparse
import datetime
import math
import os
import sys

import ephem

FIRST_YEAR = 1900
LAST_YEAR = 2100
CHECK_FIRST_YEAR = 1901  # the years the first tables cover
CHECK_LAST_YEAR = 2050

TERM_NAMES = ["小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满",
              "芒种", "夏至", "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降",
              "立冬", "小雪", "大雪", "冬至"]
MONTH_NAMES = ["", "正月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月",
               "冬月", "腊月"]

UTC8 = 8.0 / 24.0
SYNODIC_MONTH = 29.530588853
SECOND = 1.0 / 86400.0
PUBLISHED_AFTER_YEAR = 2030
PUBLISHED_WINDOW = 60  # seconds either side of midnight

# ---------------------------------------------------------------------------------------------
# Astronomy. ephem dates are days since 1899-12-31 12:00 UT; ephem applies delta T itself.

_SUN = ephem.Sun()
_MOON = ephem.Moon()


def _true_obliquity(d):
    """Mean obliquity (IAU 1980) plus the main terms of the nutation in obliquity, radians."""
    t = (d + 2415020.0 - 2451545.0) / 36525.0
    eps0 = (84381.448 - 46.8150 * t - 0.00059 * t * t + 0.001813 * t ** 3) / 3600.0
    node = math.radians(125.04452 - 1934.136261 * t)
    sun_l = math.radians(280.4665 + 36000.7698 * t)
    moon_l = math.radians(218.3165 + 481267.8813 * t)
    deps = (9.20 * math.cos(node) + 0.57 * math.cos(2 * sun_l) + 0.10 * math.cos(2 * moon_l) -
            0.09 * math.cos(2 * node)) / 3600.0
    return math.radians(eps0 + deps)


def apparent_longitude(body, d):
    """Apparent geocentric ecliptic longitude, true equinox of date, in degrees 0..360."""
    body.compute(d)
    ra, dec = float(body.g_ra), float(body.g_dec)
    eps = _true_obliquity(d)
    lon = math.atan2(math.sin(ra) * math.cos(eps) + math.tan(dec) * math.sin(eps), math.cos(ra))
    return math.degrees(lon) % 360.0


def _wrap(angle):
    return (angle + 180.0) % 360.0 - 180.0


def _solve(offset, guess, rate):
    """The instant near guess where offset(d) (degrees, wrapped to -180..180) is 0."""
    d = guess
    for _ in range(40):
        step = -offset(d) / rate
        d += step
        if abs(step) < 1e-3 * SECOND:
            return d
    raise RuntimeError("no convergence near %s" % ephem.Date(guess))


def term_instant(year, number):
    """Instant of solar term number (1..24) of the Gregorian year; term 2m-1, 2m lie in month m."""
    target = (285.0 + 15.0 * (number - 1)) % 360.0
    month = (number + 1) // 2
    guess = ephem.Date((year, month, 6 if number % 2 else 21, 0, 0, 0))
    return _solve(lambda d: _wrap(apparent_longitude(_SUN, d) - target), float(guess), 0.9856)


def new_moon_instant(guess):
    return _solve(
        lambda d: _wrap(apparent_longitude(_MOON, d) - apparent_longitude(_SUN, d)), guess, 12.19)


def to_cst(d):
    """China Standard Time of an ephem instant, truncated to the second."""
    return ephem.Date(d + UTC8).datetime().replace(microsecond=0)


# ---------------------------------------------------------------------------------------------
# Readable inputs


def _rows(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")


def read_seed(path):
    seed = {}
    for year, lunar, terms in _rows(path):
        seed[int(year)] = (int(lunar, 16), [int(b, 16) for b in terms.split()])
    return seed


def read_mends(path):
    """(table, year, month) -> (seed value, new value, reason); month 0 for the lunar table."""
    mends = {}
    for table, year, month, old, new, reason in _rows(path):
        mends[(table, int(year), int(month) if month != "-" else 0)] = (int(old, 16),
                                                                        int(new, 16), reason)
    return mends


def read_overrides(path):
    """kind -> {key: (computed, kept, reason)}; kinds "term" (key: year, term number),
    "new-moon" (key: the computed day) and "entry" (key: year)."""
    overrides = {"term": {}, "new-moon": {}, "entry": {}}
    for kind, what, computed, kept, reason in _rows(path):
        if kind == "term":
            instant = datetime.datetime.fromisoformat(computed)
            key = (instant.year, TERM_NAMES.index(what) + 1)
            overrides[kind][key] = (instant, datetime.date.fromisoformat(kept), reason)
        elif kind == "new-moon":
            instant = datetime.datetime.fromisoformat(computed)
            overrides[kind][instant.date()] = (instant, datetime.date.fromisoformat(kept), reason)
        elif kind == "entry":
            overrides[kind][int(what)] = (int(computed, 16), int(kept, 16), reason)
        else:
            sys.exit("overrides: unknown kind %s" % kind)
    return overrides


# ---------------------------------------------------------------------------------------------
# The calendar


def needs_published_day(cst):
    """True for an instant after 2030 within PUBLISHED_WINDOW seconds of midnight (UTC+8)."""
    since = cst.hour * 3600 + cst.minute * 60 + cst.second + cst.microsecond / 1e6
    return (cst.year > PUBLISHED_AFTER_YEAR and
            (since < PUBLISHED_WINDOW or since > 86400 - PUBLISHED_WINDOW))


def unlisted(what, cst):
    sys.exit("%s computed at %s lies within %d s of midnight after %d: list the day the "
             "published tables give in calendar/data/overrides.tsv" %
             (what, cst, PUBLISHED_WINDOW, PUBLISHED_AFTER_YEAR))


class Term:
    def __init__(self, year, number, instant, date, note):
        self.year, self.number, self.instant, self.date, self.note = (year, number, instant, date,
                                                                      note)


class Month:
    def __init__(self, start, new_moon):
        self.start, self.new_moon = start, new_moon
        self.number, self.leap, self.length, self.note = 0, False, 0, ""


def compute_terms(overrides):
    terms = []
    for year in range(FIRST_YEAR - 2, LAST_YEAR + 3):
        for number in range(1, 25):
            d = term_instant(year, number)
            cst = to_cst(d)
            date, note = cst.date(), ""
            published = needs_published_day(cst)
            if (year, number) in overrides:
                computed, kept, reason = overrides.pop((year, number))
                if computed != cst or (kept == date and not published):
                    sys.exit("override of %d %s: computed %s, kept %s" %
                             (year, TERM_NAMES[number - 1], cst, kept))
                if kept != date:
                    date, note = kept, "kept on %s: %s" % (kept, reason)
            elif published and FIRST_YEAR <= year <= LAST_YEAR:
                unlisted(TERM_NAMES[number - 1], cst)
            terms.append(Term(year, number, cst, date, note))
    return terms


def compute_months(overrides):
    # 2000-01-06 18:14 UT is a new moon; step by the mean month and refine each.
    base = float(ephem.Date((2000, 1, 6, 18, 14, 0)))
    first = float(ephem.Date((FIRST_YEAR - 2, 10, 1)))
    last = float(ephem.Date((LAST_YEAR + 3, 2, 1)))
    k0 = math.floor((first - base) / SYNODIC_MONTH)
    k1 = math.ceil((last - base) / SYNODIC_MONTH)
    months = []
    for k in range(k0, k1 + 1):
        cst = to_cst(new_moon_instant(base + k * SYNODIC_MONTH))
        month = Month(cst.date(), cst)
        published = needs_published_day(cst)
        if cst.date() in overrides:
            computed, kept, reason = overrides.pop(cst.date())
            if computed != cst or (kept == cst.date() and not published):
                sys.exit("override of the new moon %s: computed %s, kept %s" % (computed, cst, kept))
            if kept != cst.date():
                month.start, month.note = kept, "first day kept on %s: %s" % (kept, reason)
        elif published and FIRST_YEAR <= cst.year <= LAST_YEAR:
            unlisted("the new moon", cst)
        months.append(month)
    for a, b in zip(months, months[1:]):
        if not 29 <= (b.start - a.start).days <= 30:
            sys.exit("month of %s has %d days" % (a.start, (b.start - a.start).days))
        a.length = (b.start - a.start).days
    return months[:-1]


def number_months(months, terms):
    principal = sorted(t.date for t in terms if t.number % 2 == 0)
    solstices = sorted(t.date for t in terms if t.number == 24)

    def index_of(day):
        for i, m in enumerate(months):
            if m.start <= day < m.start + datetime.timedelta(days=m.length):
                return i
        raise KeyError(day)

    def has_principal(m):
        end = m.start + datetime.timedelta(days=m.length)
        return any(m.start <= p < end for p in principal)

    for ws, next_ws in zip(solstices, solstices[1:]):
        a, b = index_of(ws), index_of(next_ws)
        leap = None
        if b - a == 13:
            leap = next(i for i in range(a + 1, b) if not has_principal(months[i]))
        elif b - a != 12:
            sys.exit("%d months between the solstices of %s and %s" % (b - a, ws, next_ws))
        months[a].number = 11
        for i in range(a + 1, b + 1):
            if i == leap:
                months[i].number, months[i].leap = months[i - 1].number, True
            else:
                months[i].number = months[i - 1].number % 12 + 1
        if months[b].number != 11:
            sys.exit("numbering from %s does not reach 冬月" % ws)
    return [m for m in months if m.number]


# ---------------------------------------------------------------------------------------------
# Readable outputs and packing


def months_text(months):
    out = ["# Lunar months from the one in force on 1 January %d, written by "
           "tools/gen_calendar_tables.py." % FIRST_YEAR,
           "# first day\tmonth\tleap\tdays\tnew moon (UTC+8)\tnote (a first day other than the "
           "new moon's, and why)"]
    for m in months:
        out.append("%s\t%d\t%s\t%d\t%s\t%s" % (m.start.isoformat(), m.number,
                                               "闰" if m.leap else "-", m.length,
                                               m.new_moon.isoformat(sep=" "), m.note))
    return "\n".join(line.rstrip("\t") for line in out) + "\n"


def terms_text(terms):
    out = ["# The 24 solar terms of %d..%d, written by tools/gen_calendar_tables.py." %
           (FIRST_YEAR, LAST_YEAR),
           "# date\tterm\tinstant (UTC+8)\tnote (a day other than the instant's, and why)"]
    for t in terms:
        out.append("%s\t%s\t%s\t%s" % (t.date.isoformat(), TERM_NAMES[t.number - 1],
                                       t.instant.isoformat(sep=" "), t.note))
    return "\n".join(line.rstrip("\t") for line in out) + "\n"


def parse_months(text):
    months = []
    for row in _rows_of(text):
        start, number, leap, length = row[:4]
        m = Month(datetime.date.fromisoformat(start), row[4])
        m.number, m.leap, m.length = int(number), leap == "闰", int(length)
        months.append(m)
    return months


def parse_terms(text):
    dates = {}
    for row in _rows_of(text):
        date = datetime.date.fromisoformat(row[0])
        dates[(date.year, TERM_NAMES.index(row[1]) + 1)] = date
    return dates


def _rows_of(text):
    for line in text.splitlines():
        if line and not line.startswith("#"):
            yield line.split("\t")


def pack_lunar(months, year):
    jan1 = datetime.date(year, 1, 1)
    j = next(i for i, m in enumerate(months)
             if m.start <= jan1 < m.start + datetime.timedelta(days=m.length))
    first = months[j]
    if first.number not in (11, 12):
        sys.exit("1 January %d lies in month %d" % (year, first.number))
    byte0 = (0x80 if first.number == 12 else 0) | ((jan1 - first.start).days + 1)
    mask = 0
    for k in range(16):
        if months[j + k].length == 30:
            mask |= 1 << (15 - k)
    # The month in force on 1 January is never marked here: the engine takes its leap flag from
    # 31 December of the year before.
    leaps = [months[j + k].number for k in range(1, 16) if months[j + k].leap]
    if len(leaps) > 1:
        sys.exit("two leap months in the sixteen from %d" % year)
    return (byte0 << 24) | (mask << 8) | (leaps[0] if leaps else 0)


def unread_bits(months, year):
    """Mask bits of the year's entry for months that begin after 31 December."""
    jan1, dec31 = datetime.date(year, 1, 1), datetime.date(year, 12, 31)
    j = next(i for i, m in enumerate(months)
             if m.start <= jan1 < m.start + datetime.timedelta(days=m.length))
    bits = 0
    for k in range(16):
        if months[j + k].start > dec31:
            bits |= 1 << (15 - k + 8)
    return bits


def pack_terms(dates, year):
    out = []
    for month in range(1, 13):
        first, second = dates[(year, 2 * month - 1)], dates[(year, 2 * month)]
        if (first.month, second.month) != (month, month) or not (first.day <= 15 <= second.day):
            sys.exit("terms of %d-%02d fall on %s and %s" % (year, month, first, second))
        out.append((15 - first.day) << 4 | (second.day - 15))
    return out


def header_text(lunar, terms):
    out = ["#pragma once",
           "// Read-only tables of the calendar engine, %d..%d. Written by "
           "tools/gen_calendar_tables.py" % (FIRST_YEAR, LAST_YEAR),
           "// from calendar/data/lunar-months.tsv and calendar/data/solar-terms.tsv; do not edit "
           "by hand.",
           "#include <array>",
           "#include <cstdint>",
           "",
           "namespace DateCn::tables {",
           "",
           "inline constexpr int kTableFirstYear = %d;" % FIRST_YEAR,
           "inline constexpr int kTableLastYear = %d;" % LAST_YEAR,
           "",
           "// One entry per Gregorian year: byte 0 (high byte) bit 7 set = month 12 (else 11) is in",
           "// force on 1 January, bits 0-6 its day on 1 January; bytes 1-2 the lengths of sixteen",
           "// months from that one (bit 15 - k set = 30 days, else 29); byte 3 the ordinary month",
           "// that a leap month follows, 0 for none.",
           "inline constexpr std::array<std::uint32_t, %d> kLunarYearTable = {" % len(lunar)]
    years = list(range(FIRST_YEAR, LAST_YEAR + 1))
    for i in range(0, len(years), 5):
        chunk = years[i:i + 5]
        values = ", ".join("0x%08X" % lunar[y] for y in chunk)
        span = "%d-%d" % (chunk[0], chunk[-1]) if len(chunk) > 1 else "%d" % chunk[0]
        # Trailing comments aligned as clang-format aligns them.
        out.append(("    %s," % values).ljust(4 + 5 * 12 - 1) + "  // " + span)
    out += ["};",
            "",
            "// Twelve bytes a year, January to December: the month's first term falls on day",
            "// 15 - (high nibble), its second on day 15 + (low nibble).",
            "inline constexpr std::array<std::uint8_t, %d> kSolarTermTable = {" % (12 * len(years))]
    for y in years:
        out.append("    %s,  // %d" % (", ".join("0x%02X" % b for b in terms[y]), y))
    out += ["};", "", "}  // namespace DateCn::tables"]
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------------------------


def check_against_seed(lunar, terms, seed, mends):
    errors = []
    for (table, year, month), (old, new, _) in mends.items():
        have = seed[year][0] if table == "lunar" else seed[year][1][month - 1]
        if have != old:
            errors.append("mend %s %d-%d: first table has %X, not %X" % (table, year, month, have,
                                                                        old))
    for year in range(CHECK_FIRST_YEAR, CHECK_LAST_YEAR + 1):
        want = seed[year][0]
        if ("lunar", year, 0) in mends:
            want = mends[("lunar", year, 0)][1]
        if lunar[year] != want:
            errors.append("lunar %d: generated %08X, expected %08X" % (year, lunar[year], want))
        for month in range(1, 13):
            want = seed[year][1][month - 1]
            if ("terms", year, month) in mends:
                want = mends[("terms", year, month)][1]
            got = terms[year][month - 1]
            if got != want:
                errors.append("terms %d-%02d: generated %02X, expected %02X" % (year, month, got,
                                                                                 want))
    return errors


def near_midnight(months, terms, minutes):
    events = [(m.new_moon, "new moon (%s%s)" % ("闰" if m.leap else "", MONTH_NAMES[m.number]))
              for m in months]
    events += [(t.instant, TERM_NAMES[t.number - 1] + (" [kept on %s]" % t.date if t.note else ""))
               for t in terms]
    for instant, what in sorted(events):
        if not FIRST_YEAR <= instant.year <= LAST_YEAR:
            continue
        since = instant.hour * 60 + instant.minute + instant.second / 60.0
        if since < minutes or since > 1440 - minutes:
            print("%s\t%s" % (instant.isoformat(sep=" "), what))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--emit", nargs=2, metavar=("FILE", "PATH"))
    parser.add_argument("--near-midnight", type=float, metavar="MINUTES")
    parser.add_argument("repo", nargs="?",
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    data = os.path.join(args.repo, "calendar", "data")

    seed = read_seed(os.path.join(data, "seed-tables.tsv"))
    mends = read_mends(os.path.join(data, "mends.tsv"))
    overrides = read_overrides(os.path.join(data, "overrides.tsv"))

    terms = compute_terms(overrides["term"])
    months = number_months(compute_months(overrides["new-moon"]), terms)
    jan1_first = datetime.date(FIRST_YEAR, 1, 1)
    first = next(i for i, m in enumerate(months)
                 if m.start + datetime.timedelta(days=m.length) > jan1_first)
    last_jan1 = datetime.date(LAST_YEAR, 1, 1)
    last = next(i for i, m in enumerate(months)
                if m.start + datetime.timedelta(days=m.length) > last_jan1) + 16
    months_out = months_text(months[first:last])
    terms_out = terms_text([t for t in terms if FIRST_YEAR <= t.year <= LAST_YEAR])

    # Pack from the readable files, as written.
    packed_months = parse_months(months_out)
    term_dates = parse_terms(terms_out)
    lunar = {y: pack_lunar(packed_months, y) for y in range(FIRST_YEAR, LAST_YEAR + 1)}
    for year, (computed, kept, reason) in sorted(overrides["entry"].items()):
        # Only bits the engine never reads may differ: the lengths of the months that begin
        # after 31 December.
        unread = unread_bits(packed_months, year)
        if lunar[year] != computed or (computed ^ kept) & ~unread:
            sys.exit("override of the %d entry: computed %08X, kept %08X" % (year, lunar[year],
                                                                             kept))
        lunar[year] = kept
    for kind, left in overrides.items():
        for key in left if kind != "entry" else []:
            sys.exit("override %s %s matches no computed event" % (kind, key))
    term_bytes = {y: pack_terms(term_dates, y) for y in range(FIRST_YEAR, LAST_YEAR + 1)}
    header_out = header_text(lunar, term_bytes)

    if args.near_midnight is not None:
        near_midnight(months[first:last],
                      [t for t in terms if FIRST_YEAR <= t.year <= LAST_YEAR], args.near_midnight)

    errors = check_against_seed(lunar, term_bytes, seed, mends)
    for e in errors:
        print("gen_calendar_tables: " + e, file=sys.stderr)
    if errors:
        return 1

    named = {"calendar/data/lunar-months.tsv": months_out,
             "calendar/data/solar-terms.tsv": terms_out,
             "calendar/DateCnTables.h": header_out}
    if args.emit:
        if args.emit[0] not in named:
            sys.exit("--emit: no output named %s" % args.emit[0])
        with open(args.emit[1], "w", encoding="utf-8") as f:
            f.write(named[args.emit[0]])
        return 0
    outputs = {os.path.join(args.repo, name): text for name, text in named.items()}
    stale = []
    for path, text in outputs.items():
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except FileNotFoundError:
            same = False
        if same:
            continue
        if args.check:
            stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for path in stale:
        print("gen_calendar_tables: %s differs from the generated file" % path, file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
