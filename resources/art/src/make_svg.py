#!/usr/bin/env python3
"""Writes the program's artwork as SVG files next to this script (red-and-gold almanac style)."""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
GOLD = "#e8c15a"
GOLD_LIGHT = "#f7dd8a"
GOLD_DARK = "#b8862b"
RED_DARK = "#6e0b0b"
RED = "#a3191a"
RED_LIGHT = "#c8322a"
PAPER = "#fbf2dc"
SERIF = "Noto Serif CJK SC, serif"

BRANCHES = "子丑寅卯辰巳午未申酉戌亥"
STEMS = "甲乙丙丁戊己庚辛壬癸"


def write(name, width, height, body):
    with open(os.path.join(HERE, name + ".svg"), "w", encoding="utf-8") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                % (width, height, width, height))
        f.write(body)
        f.write("</svg>\n")


def cloud(x, y, s, colour, width=1.6, opacity=1.0):
    """An auspicious-cloud scroll (xiangyun) made of three spirals."""
    d = ("M {0} {1} c {2} {3} {4} {5} {6} {7} s {8} {9} {10} {11} "
         "m {12} {13} c {14} {15} {16} {17} {18} {19}").format(
        x, y, -4 * s, -7 * s, 6 * s, -12 * s, 10 * s, -6 * s, 8 * s, 2 * s, 3 * s, 8 * s,
        0, 0, 6 * s, -9 * s, 16 * s, -8 * s, 18 * s, 0)
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%.1f" stroke-linecap="round" '
            'opacity="%.2f"/>\n' % (d, colour, width, opacity))


def fret_band(y, width, colour, opacity):
    """A running key-fret (回纹) border."""
    parts = []
    for x in range(0, width, 16):
        parts.append("M %d %d h 12 v -8 h -8 v 4 h 4" % (x, y))
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="1.2" opacity="%.2f"/>\n'
            % (" ".join(parts), colour, opacity))


def banner():
    w, h = 800, 81
    b = ['<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="%s"/><stop offset="0.55" stop-color="%s"/>'
         '<stop offset="1" stop-color="%s"/></linearGradient>'
         '<radialGradient id="glow" cx="0.12" cy="0.5" r="0.35">'
         '<stop offset="0" stop-color="%s" stop-opacity="0.45"/>'
         '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient></defs>\n'
         % (RED_LIGHT, RED, RED_DARK, GOLD_LIGHT, GOLD_LIGHT)]
    b.append('<rect width="%d" height="%d" fill="url(#bg)"/>\n' % (w, h))
    b.append('<rect width="%d" height="%d" fill="url(#glow)"/>\n' % (w, h))
    b.append(fret_band(h - 2, w, GOLD, 0.55))
    b.append('<rect y="0" width="%d" height="2" fill="%s" opacity="0.8"/>\n' % (w, GOLD))
    for x, y, s in [(250, 30, 1.5), (300, 58, 1.1), (350, 24, 1.0), (560, 70, 1.2), (720, 20, 1.0)]:
        b.append(cloud(x, y, s, GOLD_LIGHT, 1.4, 0.35))
    # seal with the character 历
    b.append('<circle cx="44" cy="40" r="29" fill="%s" stroke="%s" stroke-width="3"/>\n'
             % (RED_DARK, GOLD))
    b.append('<circle cx="44" cy="40" r="23" fill="none" stroke="%s" stroke-width="1"/>\n' % GOLD_LIGHT)
    b.append('<text x="44" y="52" font-family="%s" font-size="34" font-weight="bold" fill="%s" '
             'text-anchor="middle">历</text>\n' % (SERIF, GOLD_LIGHT))
    b.append('<text x="86" y="44" font-family="%s" font-size="30" font-weight="bold" fill="%s" '
             'letter-spacing="4">黄道吉日</text>\n' % (SERIF, GOLD_LIGHT))
    b.append('<text x="88" y="66" font-family="%s" font-size="12" fill="%s" letter-spacing="2">'
             'KELVARA · 万年历 · 择吉 · 测算</text>\n' % (SERIF, GOLD))
    return write("banner", w, h, "".join(b))


def menubar():
    w, h = 800, 22
    b = ['<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
         '</linearGradient></defs>\n' % ("#8e1414", RED_DARK)]
    b.append('<rect width="%d" height="%d" fill="url(#bg)"/>\n' % (w, h))
    b.append('<rect y="%d" width="%d" height="1" fill="%s"/>\n' % (h - 1, w, GOLD))
    return write("menubar", w, h, "".join(b))


def centre():
    w, h = 614, 470
    cx, cy = w / 2, h / 2 + 4
    b = ['<defs><radialGradient id="paper" cx="0.5" cy="0.5" r="0.7">'
         '<stop offset="0" stop-color="#fff9ea"/><stop offset="1" stop-color="#f1e0b8"/>'
         '</radialGradient></defs>\n']
    b.append('<rect width="%d" height="%d" fill="url(#paper)"/>\n' % (w, h))
    b.append('<rect x="8" y="8" width="%d" height="%d" fill="none" stroke="%s" stroke-width="2"/>\n'
             % (w - 16, h - 16, GOLD_DARK))
    b.append('<rect x="13" y="13" width="%d" height="%d" fill="none" stroke="%s" stroke-width="0.8"/>\n'
             % (w - 26, h - 26, GOLD_DARK))
    for (x, y, s) in [(40, 60, 2.2), (500, 70, 2.0), (60, 420, 2.0), (480, 410, 2.3)]:
        b.append(cloud(x, y, s, GOLD_DARK, 2.0, 0.45))
    # rings of the wheel
    for r, width, colour in [(196, 3, RED), (188, 1, GOLD_DARK), (150, 1.2, GOLD_DARK),
                             (112, 1.2, GOLD_DARK), (70, 3, RED)]:
        b.append('<circle cx="%.1f" cy="%.1f" r="%d" fill="none" stroke="%s" stroke-width="%.1f"/>\n'
                 % (cx, cy, r, colour, width))
    b.append('<circle cx="%.1f" cy="%.1f" r="66" fill="%s"/>\n' % (cx, cy, RED))
    # 24 ticks for the solar terms
    for i in range(24):
        a = math.radians(i * 15 - 90)
        r1, r2 = 188, 196 if i % 2 else 200
        b.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="1.5"/>\n'
                 % (cx + r1 * math.cos(a), cy + r1 * math.sin(a), cx + r2 * math.cos(a),
                    cy + r2 * math.sin(a), RED))
    # twelve earthly branches and ten heavenly stems
    for ring, chars, size, colour in [(169, BRANCHES, 22, RED_DARK), (131, STEMS, 18, GOLD_DARK)]:
        for i, ch in enumerate(chars):
            a = math.radians(i * 360 / len(chars) - 90)
            x, y = cx + ring * math.cos(a), cy + ring * math.sin(a)
            b.append('<text x="%.1f" y="%.1f" font-family="%s" font-size="%d" fill="%s" '
                     'text-anchor="middle" dominant-baseline="central">%s</text>\n'
                     % (x, y + size * 0.36, SERIF, size, colour, ch))
    for i in range(12):
        a = math.radians(i * 30 - 75)
        b.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="0.8"/>\n'
                 % (cx + 150 * math.cos(a), cy + 150 * math.sin(a), cx + 188 * math.cos(a),
                    cy + 188 * math.sin(a), GOLD_DARK))
    b.append('<text x="%.1f" y="%.1f" font-family="%s" font-size="78" font-weight="bold" fill="%s" '
             'text-anchor="middle">吉</text>\n' % (cx, cy + 27, SERIF, GOLD_LIGHT))
    return write("centre", w, h, "".join(b))


def about():
    w, h = 153, 149
    b = ['<defs><linearGradient id="bg" x1="0" y1="0" x2="1" y2="1">'
         '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
         '</linearGradient></defs>\n' % (RED_LIGHT, RED_DARK)]
    b.append('<rect width="%d" height="%d" fill="url(#bg)"/>\n' % (w, h))
    b.append('<rect x="5" y="5" width="%d" height="%d" fill="none" stroke="%s" stroke-width="2"/>\n'
             % (w - 10, h - 10, GOLD))
    b.append('<rect x="9" y="9" width="%d" height="%d" fill="none" stroke="%s" stroke-width="0.8"/>\n'
             % (w - 18, h - 18, GOLD_LIGHT))
    b.append(cloud(20, 128, 1.2, GOLD_LIGHT, 1.3, 0.6))
    b.append(cloud(100, 30, 1.1, GOLD_LIGHT, 1.3, 0.6))
    b.append('<circle cx="76" cy="74" r="44" fill="none" stroke="%s" stroke-width="2"/>\n' % GOLD)
    b.append('<text x="76" y="94" font-family="%s" font-size="56" font-weight="bold" fill="%s" '
             'text-anchor="middle">历</text>\n' % (SERIF, GOLD_LIGHT))
    return write("about", w, h, "".join(b))


def icon(name, glyph):
    w = h = 41
    b = ['<circle cx="20.5" cy="20.5" r="19" fill="%s" stroke="%s" stroke-width="2"/>\n'
         % (RED, GOLD), glyph]
    return write(name, w, h, "".join(b))


def icons():
    g = GOLD_LIGHT
    icon("icon_market",  # a coin with a square hole
         '<circle cx="20.5" cy="20.5" r="11" fill="none" stroke="%s" stroke-width="2.4"/>'
         '<rect x="16.5" y="16.5" width="8" height="8" fill="none" stroke="%s" stroke-width="2"/>\n'
         % (g, g))
    icon("icon_phone",  # a handset
         '<path d="M13 11 l5 -1 l2 6 l-3 2 c1.5 3.5 3.5 5.5 7 7 l2 -3 l6 2 l-1 5 '
         'c-10 1 -19 -8 -18 -18 z" fill="%s"/>\n' % g)
    icon("icon_chat",  # a speech bubble
         '<path d="M10 12 h21 a3 3 0 0 1 3 3 v9 a3 3 0 0 1 -3 3 h-11 l-6 5 v-5 h-4 '
         'a3 3 0 0 1 -3 -3 v-9 a3 3 0 0 1 3 -3 z" fill="%s"/>'
         '<circle cx="15" cy="19.5" r="1.6" fill="%s"/><circle cx="20.5" cy="19.5" r="1.6" fill="%s"/>'
         '<circle cx="26" cy="19.5" r="1.6" fill="%s"/>\n' % (g, RED, RED, RED))
    icon("icon_mail",  # an envelope
         '<rect x="10" y="13" width="21" height="15" rx="1.5" fill="%s"/>'
         '<path d="M10.5 14 l10 8 l10 -8" fill="none" stroke="%s" stroke-width="1.8"/>\n' % (g, RED))


def app_icon():
    w = h = 256
    b = ['<defs><linearGradient id="bg" x1="0" y1="0" x2="1" y2="1">'
         '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
         '</linearGradient></defs>\n' % (RED_LIGHT, RED_DARK)]
    b.append('<rect x="8" y="8" width="240" height="240" rx="44" fill="url(#bg)" stroke="%s" '
             'stroke-width="8"/>\n' % GOLD)
    b.append('<circle cx="128" cy="128" r="88" fill="none" stroke="%s" stroke-width="6"/>\n' % GOLD)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        b.append('<circle cx="%.1f" cy="%.1f" r="6" fill="%s"/>\n'
                 % (128 + 88 * math.cos(a), 128 + 88 * math.sin(a), GOLD_LIGHT))
    b.append('<text x="128" y="166" font-family="%s" font-size="112" font-weight="bold" fill="%s" '
             'text-anchor="middle">历</text>\n' % (SERIF, GOLD_LIGHT))
    return write("kelvara", w, h, "".join(b))


banner()
menubar()
centre()
about()
icons()
app_icon()
