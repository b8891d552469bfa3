#!/usr/bin/env python3
"""Writes divination/PinyinTable.cpp: the pinyin initial of every double-byte GBK code.

The table has one entry per code with lead byte 81..FE and trail byte 40..FE, row by row:
index = (lead - 0x81) * 191 + (trail - 0x40), 126 * 191 = 24,066 entries. Each entry stands for
the character's one syllable in the program's syllable list (numbers 1..393 the ordinary
syllables "a".."zuo", 394 the empty syllable, 395..405 "ei" "m" "n" "dia" "cen" "nou" "jv" "qv"
"xv" "lv" "nv"), or for "no reading". Only a syllable's first letter is ever read, so the
generated table keeps just that: the upper-case initial, or '?' for a code without a reading.

Where the entry comes from, first rule that applies:
  1. rows A1..A9 and FE: no reading;
  2. FIXED_NO_READING / FIRST_LEVEL_NO_READING: no reading;
  3. FIXED_READINGS / FIRST_LEVEL_EXCEPTIONS: the syllable given there;
  4. the first-level block of GB2312 (B0A1..D7F9, trail A1..FE): the letter of its range in
     code order (FIRST_LEVEL_RANGES);
  5. everything else: the first value of Unihan's kMandarin for the character that glibc's
     iconv "GBK" decodes the code to; no reading when iconv cannot decode it or Unihan has
     no kMandarin for it.

Any syllable, also one outside the list above (hm, den, rua, fiao, eng, nun ...), counts as a
listed syllable with the same initial; the generator fails if an initial is not one that the
list has.

Usage: gen_pinyin_table.py [--unihan /usr/share/unicode/Unihan_Readings.txt.bz2] OUTPUT.cpp
(Unihan_Readings.txt comes with the Debian package unicode-data.)
"""

import argparse
import bz2
import ctypes
import ctypes.util
import sys
import unicodedata

# First-level block: (initial, first code, its character); each range runs to the next.
FIRST_LEVEL_RANGES = [
    ("A", 0xB0A1, "啊"),
    ("B", 0xB0C5, "芭"),
    ("C", 0xB2C1, "擦"),
    ("D", 0xB4EE, "搭"),
    ("E", 0xB6EA, "蛾"),
    ("F", 0xB7A2, "发"),
    ("G", 0xB8C1, "噶"),
    ("H", 0xB9FE, "哈"),
    ("J", 0xBBF7, "击"),
    ("K", 0xBFA6, "喀"),
    ("L", 0xC0AC, "垃"),
    ("M", 0xC2E8, "妈"),
    ("N", 0xC4C3, "拿"),
    ("O", 0xC5B6, "哦"),
    ("P", 0xC5BE, "啪"),
    ("Q", 0xC6DA, "期"),
    ("R", 0xC8BB, "然"),
    ("S", 0xC8F6, "撒"),
    ("T", 0xCBFA, "塌"),
    ("W", 0xCDDA, "挖"),
    ("X", 0xCEF4, "昔"),
    ("Y", 0xD1B9, "压"),
    ("Z", 0xD4D1, "匝"),
]
FIRST_LEVEL_END = 0xD7F9
# Characters of the first-level block whose syllable does not begin with its range letter.
FIRST_LEVEL_EXCEPTIONS = [
    ("耙", "pa"), ("辟", "pi"), ("长", "zhang"), ("匙", "shi"), ("幢", "zhuang"), ("翟", "zhai"),
    ("调", "tiao"), ("囤", "tun"), ("脯", "pu"), ("蛤", "ha"), ("夯", "ben"), ("貉", "mo"),
    ("槛", "kan"), ("侥", "yao"), ("咯", "ge"), ("瀑", "bao"), ("刹", "cha"), ("宿", "xiu"),
    ("厦", "sha"), ("挟", "jia"), ("行", "hang"), ("畜", "chu"), ("吁", "xu"), ("曾", "ceng"),
    ("栅", "shan"),
]
FIRST_LEVEL_NO_READING = ["佛", "给"]
# Characters outside the first-level block whose syllable is fixed here, not taken from Unihan.
FIXED_READINGS = [
    ("亍", "chu"), ("丌", "ji"), ("佟", "tong"), ("唷", "yo"), ("齄", "zha"), ("丂", "yu"),
    ("丄", "shang"), ("丳", "chan"), ("燖", "xun"), ("狜", "ku"), ("癅", "liu"), ("鳡", "gan"),
    ("鳣", "zhan"), ("龥", "yue"),
]
FIXED_NO_READING = ["髟"]

# The initials that the syllable list has (no syllable begins with i, u or v).
LIST_INITIALS = set("ABCDEFGHJKLMNOPQRSTWXYZ")

LEADS = range(0x81, 0xFF)
TRAILS = range(0x40, 0xFF)
NO_READING_ROWS = set(range(0xA1, 0xAA)) | {0xFE}


class Iconv:
    """glibc iconv through ctypes, so the table matches the converter the program links."""

    def __init__(self, to_code, from_code):
        self.libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.libc.iconv_open.restype = ctypes.c_void_p
        self.libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.libc.iconv.restype = ctypes.c_size_t
        self.libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                                    ctypes.POINTER(ctypes.c_size_t),
                                    ctypes.POINTER(ctypes.c_char_p),
                                    ctypes.POINTER(ctypes.c_size_t)]
        self.cd = self.libc.iconv_open(to_code.encode(), from_code.encode())
        if self.cd in (None, ctypes.c_void_p(-1).value):
            sys.exit(f"iconv cannot convert {from_code} to {to_code}")

    def convert(self, data):
        """The converted bytes, or None when iconv rejects any part of the input."""
        self.libc.iconv(self.cd, None, None, None, None)
        src = ctypes.create_string_buffer(data, len(data))
        dst = ctypes.create_string_buffer(64)
        in_p = ctypes.c_char_p(ctypes.addressof(src))
        in_left = ctypes.c_size_t(len(data))
        out_p = ctypes.c_char_p(ctypes.addressof(dst))
        out_left = ctypes.c_size_t(64)
        rc = self.libc.iconv(self.cd, ctypes.byref(in_p), ctypes.byref(in_left),
                             ctypes.byref(out_p), ctypes.byref(out_left))
        if rc == ctypes.c_size_t(-1).value or in_left.value != 0:
            return None
        return dst.raw[:64 - out_left.value]


def initial_of(syllable):
    """Upper-case base letter of a syllable written with tone marks (ā, ê̄, ǹg ...)."""
    letter = unicodedata.normalize("NFD", syllable)[0].upper()
    if letter not in LIST_INITIALS:
        sys.exit(f"syllable {syllable!r} has an initial the syllable list does not have")
    return letter


def read_mandarin(path):
    readings = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or "\tkMandarin\t" not in line:
                continue
            code, _, value = line.rstrip("\n").split("\t")
            readings[int(code[2:], 16)] = value.split()[0]
    return readings


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unihan", default="/usr/share/unicode/Unihan_Readings.txt.bz2")
    parser.add_argument("output")
    args = parser.parse_args()

    decoder = Iconv("UTF-32LE", "GBK")
    encoder = Iconv("GBK", "UTF-32LE")

    def gbk_code(ch):
        data = encoder.convert(ch.encode("utf-32-le"))
        if data is None or len(data) != 2:
            sys.exit(f"{ch} is not a double-byte GBK character")
        return data[0] << 8 | data[1]

    mandarin = read_mandarin(args.unihan)

    fixed = {}
    for ch in FIXED_NO_READING + FIRST_LEVEL_NO_READING:
        fixed[gbk_code(ch)] = "?"
    for ch, syllable in FIXED_READINGS + FIRST_LEVEL_EXCEPTIONS:
        fixed[gbk_code(ch)] = initial_of(syllable)
    for letter, code, ch in FIRST_LEVEL_RANGES:
        if gbk_code(ch) != code:
            sys.exit(f"{ch} is not at {code:04X}")
    first_level = [(code, letter) for letter, code, _ in FIRST_LEVEL_RANGES]

    def in_first_level(code):
        return 0xB0A1 <= code <= FIRST_LEVEL_END and (code & 0xFF) >= 0xA1

    for code in fixed:
        inside = in_first_level(code)
        listed = any(gbk_code(ch) == code for ch, _ in FIRST_LEVEL_EXCEPTIONS)
        listed = listed or any(gbk_code(ch) == code for ch in FIRST_LEVEL_NO_READING)
        if inside != listed:
            sys.exit(f"{code:04X} is on the wrong list")

    def entry(lead, trail):
        code = lead << 8 | trail
        if lead in NO_READING_ROWS:
            return "?"
        if code in fixed:
            return fixed[code]
        if in_first_level(code):
            return [letter for start, letter in first_level if start <= code][-1]
        data = decoder.convert(bytes([lead, trail]))
        if data is None or len(data) != 4:
            return "?"
        syllable = mandarin.get(int.from_bytes(data, "little"))
        return initial_of(syllable) if syllable else "?"

    rows = [(lead, "".join(entry(lead, trail) for trail in TRAILS)) for lead in LEADS]
    with_reading = sum(len(text) - text.count("?") for _, text in rows)

    with open(args.output, "w", encoding="utf-8") as out:
        out.write("// Generated by tools/gen_pinyin_table.py; do not edit.\n")
        out.write("//\n")
        out.write("// Pinyin initial of every double-byte GBK code, lead 81..FE by trail 40..FE;\n")
        out.write("// '?' marks a code without a reading. Most entries derive from Unihan_Readings.txt\n")
        out.write("// (kMandarin), Copyright (c) Unicode, Inc., used under the Unicode licence in\n")
        out.write("// UNICODE-LICENSE.txt beside this file; they were modified as the generator\n")
        out.write("// describes (only the initial of the first reading is kept, some are replaced).\n")
        out.write(f"// {with_reading} codes have a reading.\n\n")
        out.write('#include "divination/PinyinTable.h"\n\n')
        out.write("namespace kelvara::divination {\n\n")
        out.write("// clang-format off\n")
        out.write("const char kPinyinInitials[kPinyinTableSize + 1] =\n")
        for lead, text in rows:
            out.write(f"    // {lead:02X}40..{lead:02X}FE\n")
            for i in range(0, len(text), 64):
                out.write(f'    "{text[i:i + 64]}"\n')
        out.write("    ;\n")
        out.write("// clang-format on\n\n")
        out.write("}  // namespace kelvara::divination\n")
    print(f"{args.output}: {len(rows) * len(TRAILS)} entries, {with_reading} with a reading")


if __name__ == "__main__":
    main()
