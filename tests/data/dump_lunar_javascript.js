// Writes lunar-javascript.tsv, the calendar of 1900..2100 as the npm package lunar-javascript
// (MIT licence) gives it, for calendar_test to check the engine against a source independent
// of tools/gen_calendar_tables.py. Run once, in a scratch directory:
//   npm install lunar-javascript && node dump_lunar_javascript.js > lunar-javascript.tsv
// With --instants MINUTES it prints instead the package's instants (UTC+8) of the new moons and
// solar terms that fall within MINUTES of midnight.
'use strict';
const {Solar, LunarYear, ShouXingUtil} = require('lunar-javascript');

const TERMS = ['小寒', '大寒', '立春', '雨水', '惊蛰', '春分', '清明', '谷雨', '立夏', '小满', '芒种',
               '夏至', '小暑', '大暑', '立秋', '处暑', '白露', '秋分', '寒露', '霜降', '立冬', '小雪',
               '大雪', '冬至'];
const FIRST = 1900, LAST = 2100;
const pad = (n) => String(n).padStart(2, '0');
const mmdd = (s) => pad(s.getMonth()) + pad(s.getDay());

function monthsByYear() {
  const byYear = {};
  for (let y = FIRST - 1; y <= LAST + 1; y++) {
    for (const m of LunarYear.fromYear(y).getMonths()) {
      const s = Solar.fromJulianDay(m.getFirstJulianDay());
      if (s.getYear() < FIRST || s.getYear() > LAST) continue;
      (byYear[s.getYear()] = byYear[s.getYear()] || new Map())
          .set(s.toYmd(), mmdd(s) + ':' + (m.getMonth() < 0 ? '闰' + -m.getMonth() : m.getMonth()));
    }
  }
  return byYear;
}

function termsByYear() {
  const byYear = {};
  for (let y = FIRST - 1; y <= LAST + 1; y++) {
    const table = Solar.fromYmd(y, 6, 1).getLunar().getJieQiTable();
    for (const key of Object.keys(table)) {
      const s = table[key];
      if (TERMS.indexOf(key) < 0) continue;  // the Latin keys repeat neighbouring terms
      (byYear[s.getYear()] = byYear[s.getYear()] || {})[key] = s;
    }
  }
  return byYear;
}

function dump() {
  const months = monthsByYear(), terms = termsByYear();
  console.log('# The calendar of 1900..2100 from lunar-javascript (npm), written by ' +
              'dump_lunar_javascript.js.');
  console.log('# year\tfirst days of the lunar months beginning in the year (MMDD:month, 闰 for ' +
              'a leap month)\tthe days of the 24 solar terms 小寒..冬至 (MMDD)');
  for (let y = FIRST; y <= LAST; y++) {
    const ms = [...months[y].keys()].sort().map((k) => months[y].get(k)).join(' ');
    const ts = TERMS.map((n) => mmdd(terms[y][n])).join(' ');
    console.log(y + '\t' + ms + '\t' + ts);
  }
}

function nearMidnight(minutes) {
  const out = [];
  const report = (jd, what) => {  // jd: days from J2000 in UTC+8, as the package keeps them
    const s = Solar.fromJulianDay(jd + Solar.J2000);
    const since = s.getHour() * 60 + s.getMinute() + s.getSecond() / 60;
    if (s.getYear() >= FIRST && s.getYear() <= LAST && (since < minutes || since > 1440 - minutes)) {
      out.push(s.toYmdHms() + '\t' + what);
    }
  };
  const terms = termsByYear();
  for (let y = FIRST; y <= LAST; y++) {
    for (const n of TERMS) {
      const s = terms[y][n];
      report(s.getJulianDay() - Solar.J2000, n);
    }
  }
  // The accurate new moon: the instant the Moon's and the Sun's apparent longitudes meet.
  const k0 = Math.floor((Solar.fromYmd(FIRST, 1, 1).getJulianDay() - 2451551) / 29.5306) - 1;
  const k1 = Math.ceil((Solar.fromYmd(LAST, 12, 31).getJulianDay() - 2451551) / 29.5306) + 1;
  for (let k = k0; k <= k1; k++) {
    const t = ShouXingUtil.msaLonT(k * Math.PI * 2) * 36525;
    report(t - ShouXingUtil.dtT(t) + ShouXingUtil.ONE_THIRD, 'new moon');
  }
  out.sort().forEach((line) => console.log(line));
}

const i = process.argv.indexOf('--instants');
if (i >= 0) {
  nearMidnight(Number(process.argv[i + 1]));
} else {
  dump();
}
