// Compares calendar/data/holidays.tsv day by day with two general npm packages that carry the
// same public facts, chinese-days (MIT licence) and lunar-javascript's HolidayUtil (MIT licence),
// and prints every day on which they disagree. Run by hand, in a scratch directory:
//   npm install chinese-days lunar-javascript && node crosscheck_holidays.js [holidays.tsv]
// Each disagreement is then settled from the notice itself; the file keeps the notice's answer.
'use strict';
const fs = require('fs');
const path = require('path');
const {HolidayUtil} = require('lunar-javascript');
const chineseDays = require('chinese-days/dist/chinese-days.json');

// The packages' names for the festivals, mapped to the names the data file uses.
const NAMES = {
  '元旦': '元旦', '元旦节': '元旦', '春节': '春节', '清明': '清明节', '清明节': '清明节',
  '劳动节': '劳动节', '端午': '端午节', '端午节': '端午节', '中秋': '中秋节', '中秋节': '中秋节',
  '国庆节': '国庆节', '国庆中秋': '国庆节、中秋节', '抗战胜利日': '抗日战争胜利70周年纪念日',
  '中国人民抗日战争暨世界反法西斯战争胜利70周年纪念日': '抗日战争胜利70周年纪念日',
};
const festivals = (name) => new Set((NAMES[name] || name).split('、'));
const sameName = (a, b) => [...festivals(a)].some((n) => festivals(b).has(n));

function readOurs(file) {
  const days = new Map();
  let notice = null;
  fs.readFileSync(file, 'utf8').split('\n').forEach((line, i) => {
    if (line === '' || line.startsWith('#')) return;
    const f = line.split('\t');
    if (f[0] === 'notice') {
      notice = f[1];
      return;
    }
    if (f.length !== 3 || !/^\d{4}-\d\d-\d\d$/.test(f[0]) || !['休', '班'].includes(f[2]) ||
        notice === null) {
      throw new Error(file + ':' + (i + 1) + ': not a day line: ' + line);
    }
    if (days.has(f[0])) throw new Error(file + ':' + (i + 1) + ': ' + f[0] + ' twice');
    days.set(f[0], {name: f[1], kind: f[2], notice});
  });
  return days;
}

function fromChineseDays() {
  const days = new Map();
  for (const [table, kind] of [['holidays', '休'], ['workdays', '班']]) {
    for (const [date, v] of Object.entries(chineseDays[table])) {
      days.set(date, {name: v.split(',')[1], kind});
    }
  }
  return days;
}

function fromLunarJavascript(first, last) {
  const days = new Map();
  for (let y = first; y <= last; y++) {
    for (const h of HolidayUtil.getHolidays(y)) {
      days.set(h.getDay(), {name: h.getName(), kind: h.isWork() ? '班' : '休'});
    }
  }
  return days;
}

function compare(label, ours, theirs, first, last) {
  const inRange = (d) => d >= first && d <= last;
  const dates = [...new Set([...ours.keys(), ...theirs.keys()])].filter(inRange).sort();
  const show = (x) => (x ? x.name + ' ' + x.kind : '-');
  let differ = 0;
  console.log('## ' + label + ' (' + first + ' .. ' + last + ')');
  console.log('date\tours\t' + label);
  for (const d of dates) {
    const a = ours.get(d), b = theirs.get(d);
    if (a && b && a.kind === b.kind && sameName(a.name, b.name)) continue;
    differ++;
    console.log(d + '\t' + show(a) + '\t' + show(b));
  }
  console.log('# ' + dates.length + ' days compared, ' + differ + ' disagree\n');
}

const file =
    process.argv[2] || path.join(__dirname, '..', '..', 'calendar', 'data', 'holidays.tsv');
const ours = readOurs(file);
const years = [...ours.keys()].map((d) => Number(d.slice(0, 4)));
const first = Math.min(...years), last = Math.max(...years);
const cd = fromChineseDays();
const cdYears = [...cd.keys()].map((d) => d.slice(0, 4)).sort();
compare('chinese-days', ours, cd, cdYears[0] + '-01-01', cdYears[cdYears.length - 1] + '-12-31');
compare('lunar-javascript', ours, fromLunarJavascript(first, last + 1), first + '-01-01',
        last + '-12-31');
