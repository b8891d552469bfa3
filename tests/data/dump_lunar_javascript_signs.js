// Writes lunar-javascript-signs.tsv: the double-hours, the day's signs (the gods' directions,
// 候 and 物候, 数九, 三伏) and the 八字 of 1900..2100 as the npm package lunar-javascript (MIT
// licence) gives them, for signs_test to check the engine against every day of the range.
// Run once, in a scratch directory:
//   npm install lunar-javascript@1.7.7 && node dump_lunar_javascript_signs.js > lunar-javascript-signs.tsv
//
// The fixture keeps one line per month: an FNV-1a (32-bit) digest of the month's texts, each
// day's text written exactly as kelvara-cli writes it (`hours DATE` rows, the nine columns of
// `almanac --extended`, `bazi` at 00:30, 11:30 and 23:30). A month that differs is printed in
// full with --day YYYY-MM-DD, to put beside kelvara-cli's output. It also lists the package's
// instant of every 节, to the second.
//
// With --tables DIR it writes instead the fact tables of almanac/data/ that the package's
// output gives (hour-tables.tsv, stem-tables.tsv, wuhou.tsv), after checking over every day of
// the range that each fact depends only on what the table is keyed by.
'use strict';
const fs = require('fs');
const path = require('path');
const {Solar} = require('lunar-javascript');

const FIRST = 1900, LAST = 2100;
const STEMS = '甲乙丙丁戊己庚辛壬癸';
const BRANCHES = '子丑寅卯辰巳午未申酉戌亥';
const ANIMALS = '鼠牛虎兔龙蛇马羊猴鸡狗猪';
const HUANGDAO = ['青龙', '明堂', '金匮', '天德', '玉堂', '司命'];
const ELEMENTS = '金木水火土';
const STEM_ELEMENT = '木木火火土土金金水水';
const BRANCH_ELEMENT = '水土木木土火火土金金土水';
const JIE = ['小寒', '立春', '惊蛰', '清明', '立夏', '芒种', '小暑', '立秋', '白露', '寒露', '立冬', '大雪'];
const pad = (n) => String(n).padStart(2, '0');

function hourRange(branch) {
  const start = (branch * 2 + 23) % 24;
  return pad(start) + ':00-' + pad((start + 1) % 24) + ':59';
}

// The day at the middle of each double-hour (00:30 for 子, the day's early 子; 01:30 for 丑 …).
function hourLunars(y, m, d) {
  return [...BRANCHES].map((_, b) => Solar.fromYmdHms(y, m, d, b === 0 ? 0 : 2 * b - 1, 30, 0).getLunar());
}

// The twelve double-hours of a day as the package gives each hour's facts.
function hourRows(lunars) {
  return lunars.map((t, i) => {
    const chong = t.getTimeChongDesc();  // "(丙午)马"
    const m = /^\((..)\)(.)$/.exec(chong);
    if (!m) throw new Error('unexpected 冲 text ' + chong);
    return [BRANCHES[i], hourRange(i), t.getTimeInGanZhi(), t.getTimeTianShen(), t.getTimeTianShenLuck(),
            '冲' + m[2] + '(' + m[1] + ')', '煞' + t.getTimeSha(), t.getTimeYi().join(' '),
            t.getTimeJi().join(' ')];
  });
}

function signCells(lunar) {
  const sj = lunar.getShuJiu(), fu = lunar.getFu();
  return [lunar.getDayPositionXiDesc(), lunar.getDayPositionFuDesc(2), lunar.getDayPositionCaiDesc(),
          lunar.getDayPositionYangGuiDesc(), lunar.getDayPositionYinGuiDesc(),
          lunar.getHou().replace(' ', ''), lunar.getWuHou(), sj ? sj.toFullString() : '',
          fu ? fu.toFullString() : ''];
}

function baziText(lunar) {
  const e = lunar.getEightChar();
  const s = lunar.getSolar();
  const pillars = [e.getYear(), e.getMonth(), e.getDay(), e.getTime()];
  const counts = [0, 0, 0, 0, 0];
  for (const p of pillars) {
    counts[ELEMENTS.indexOf(STEM_ELEMENT[STEMS.indexOf(p[0])])]++;
    counts[ELEMENTS.indexOf(BRANCH_ELEMENT[BRANCHES.indexOf(p[1])])]++;
  }
  const nayin = [e.getYearNaYin(), e.getMonthNaYin(), e.getDayNaYin(), e.getTimeNaYin()];
  return s.toYmd() + ' ' + pad(s.getHour()) + ':' + pad(s.getMinute()) + '\t' + pillars.join(' ') +
         '\t' + nayin.join(' ') + '\t' + [...ELEMENTS].map((c, i) => c + counts[i]).join(' ') + '\t' +
         ANIMALS[BRANCHES.indexOf(e.getYear()[1])] + '\n';
}

function dayText(y, m, d) {
  const lunars = hourLunars(y, m, d);
  let text = '';
  for (const row of hourRows(lunars)) text += row.join('\t') + '\n';
  text += signCells(lunars[6]).join('\t') + '\n';
  const late = Solar.fromYmdHms(y, m, d, 23, 30, 0).getLunar();
  for (const lunar of [lunars[0], lunars[6], late]) text += baziText(lunar);
  return text;
}

function fnv1a(text, hash) {
  for (const byte of Buffer.from(text, 'utf8')) {
    hash = Math.imul(hash ^ byte, 16777619) >>> 0;
  }
  return hash;
}

function dump() {
  console.log('# The double-hours, day signs and 八字 of 1900..2100 from lunar-javascript (npm), ' +
              'written by dump_lunar_javascript_signs.js.');
  console.log('# month YYYY-MM<TAB>FNV-1a digest of its days\' texts; jie<TAB>instant (UTC+8)<TAB>name');
  for (let y = FIRST; y <= LAST; y++) {
    for (let m = 1; m <= 12; m++) {
      let hash = 2166136261;
      const days = new Date(Date.UTC(y, m, 0)).getUTCDate();
      for (let d = 1; d <= days; d++) hash = fnv1a(dayText(y, m, d), hash);
      console.log('month\t' + y + '-' + pad(m) + '\t' + hash.toString(16).padStart(8, '0'));
    }
  }
  for (let y = FIRST; y <= LAST; y++) {
    const table = Solar.fromYmd(y, 6, 1).getLunar().getJieQiTable();
    const lines = [];
    for (const name of JIE) {
      for (const key of Object.keys(table)) {
        const s = table[key];
        if (key === name && s.getYear() === y) lines.push('jie\t' + s.toYmdHms() + '\t' + name);
      }
    }
    lines.sort().forEach((line) => console.log(line));
  }
}

// Facts keyed by something smaller than the day: every day of the range must agree.
function tables(dir) {
  const hours = new Map(), stems = new Map(), wuhou = new Map();
  const put = (map, key, value, what) => {
    const old = map.get(key);
    if (old !== undefined && old !== value) throw new Error(what + ' ' + key + ': ' + old + ' / ' + value);
    map.set(key, value);
  };
  for (let y = FIRST; y <= LAST; y++) {
    for (let m = 1; m <= 12; m++) {
      const days = new Date(Date.UTC(y, m, 0)).getUTCDate();
      for (let d = 1; d <= days; d++) {
        const lunars = hourLunars(y, m, d);
        const lunar = lunars[6];
        const gz = lunar.getDayInGanZhi();
        for (const row of hourRows(lunars)) {
          put(hours, gz + '\t' + row[2], [row[3], row[7] || '无', row[8] || '无'].join('\t'), 'hour');
        }
        const s = signCells(lunar);
        put(stems, lunar.getDayGan(), s.slice(0, 5).join('\t'), 'stem');
        put(wuhou, lunar.getPrevJieQi(true).getName() + '\t' + lunar.getHou().split(' ')[1],
            lunar.getWuHou(), 'wuhou');
      }
    }
  }
  const write = (name, header, lines) =>
      fs.writeFileSync(path.join(dir, name), header.join('\n') + '\n' + lines.join('\n') + '\n');
  const hourLines = [];
  for (let g = 0; g < 60; g++) {
    const day = STEMS[g % 10] + BRANCHES[g % 12];
    for (let b = 0; b < 12; b++) {
      const hourStem = ((g % 10) % 5 * 2 + b) % 10;  // 五鼠遁
      const key = day + '\t' + STEMS[hourStem] + BRANCHES[b];
      hourLines.push(key + '\t' + hours.get(key));
    }
  }
  write('hour-tables.tsv', [
    '# The twelve double-hours of each day ganzhi: the hour\'s 天神 and its 宜 and 忌 (时辰宜忌).',
    '# Source: the classical hour tables as lunar-javascript 1.7.7 (MIT, see README.md) carries them.',
    'day_gz\thour_gz\ttianshen\tyi\tji'], hourLines);
  write('stem-tables.tsv', [
    '# The directions of the day\'s gods by the day stem (诸神方位). 福神 after the school of the',
    '# rhyme 甲己正北是福神，丙辛西北乾宫存，乙庚坤位戊癸艮，丁壬巽上好追寻, which the common',
    '# almanacs print. Source: lunar-javascript 1.7.7 (MIT, see README.md). Five elements: 五行.',
    'stem\telement\txishen\tfushen\tcaishen\tyanggui\tyingui'],
        [...STEMS].map((s, i) => s + '\t' + STEM_ELEMENT[i] + '\t' + stems.get(s)));
  const termOrder = ['冬至', '小寒', '大寒', '立春', '雨水', '惊蛰', '春分', '清明', '谷雨', '立夏',
                     '小满', '芒种', '夏至', '小暑', '大暑', '立秋', '处暑', '白露', '秋分', '寒露',
                     '霜降', '立冬', '小雪', '大雪'];
  const wuhouLines = [];
  for (const t of termOrder) {
    for (const h of ['初候', '二候', '三候']) wuhouLines.push(t + '\t' + h + '\t' + wuhou.get(t + '\t' + h));
  }
  write('wuhou.tsv', [
    '# The seventy-two pentads (七十二候): each solar term\'s 初候, 二候 and 三候 with its 物候.',
    '# Source: 逸周书·时训解 as lunar-javascript 1.7.7 (MIT, see README.md) gives it.',
    'term\thou\twuhou'], wuhouLines);
}

const i = process.argv.indexOf('--tables');
const j = process.argv.indexOf('--day');
if (i >= 0) {
  tables(process.argv[i + 1]);
} else if (j >= 0) {
  const [y, m, d] = process.argv[j + 1].split('-').map(Number);
  process.stdout.write(dayText(y, m, d));
} else {
  dump();
}
