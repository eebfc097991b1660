// Gathers what the browser build reads from its file system into one folder, laid out as the
// desktop finds it: assets/ (with the two fonts under assets/Fonts) and, beside it,
// node_modules/<emoji package> holding only the pictures the emoji table names.
// The fonts are cut down to the scripts the game writes in (Latin with its punctuation and
// symbols) plus every character of the shipped texts: the whole fonts also carry Greek,
// Cyrillic and more, which were a quarter of the first download.
// Usage: node stage_data.js <project root> <stage folder> <font file>...
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');

const KEPT_CHARACTERS = [
  'U+0020-007E', // Basic Latin
  'U+00A0-017F', // Latin-1 and Latin Extended-A: the accented letters of French and more
  'U+0300-036F', // combining accents
  'U+2000-206F', // punctuation: dashes, curly quotes, ellipsis
  'U+20A0-20CF', // currency signs
  'U+2100-214F', // letter-like symbols
  'U+2190-21FF', // arrows
  'U+2200-22FF', // mathematical operators
  'U+25A0-25FF', // geometric shapes
  'U+FFFD', // the replacement character
].join(',');

// Every character of the texts under assets (catalogues, strings, settings).
function charactersOfTexts(folder) {
  const found = new Set();
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) {
      charactersOfTexts(file).forEach((c) => found.add(c));
    } else if (entry.name.endsWith('.json')) {
      for (const c of fs.readFileSync(file, 'utf8')) {
        if (c.codePointAt(0) >= 0x20) {
          found.add(c);
        }
      }
    }
  }
  return found;
}

function subsetFont(font, output, textFile) {
  try {
    childProcess.execFileSync('pyftsubset', [font, `--unicodes=${KEPT_CHARACTERS}`,
      `--text-file=${textFile}`, '--layout-features=*', `--output-file=${output}`],
    { stdio: ['ignore', 'inherit', 'inherit'] });
  } catch (error) {
    console.error(`stage_data: could not cut down ${font} with pyftsubset (Debian's fonttools, ` +
      `installed by tools/setup.sh): ${error.message}`);
    process.exit(1);
  }
}

const [root, stage, ...fonts] = process.argv.slice(2);
if (!root || !stage || fonts.length === 0) {
  console.error('usage: node stage_data.js <project root> <stage folder> <font file>...');
  process.exit(2);
}

const assets = path.join(stage, 'assets');
fs.cpSync(path.join(root, 'assets'), assets, { recursive: true });
fs.mkdirSync(path.join(assets, 'Fonts'), { recursive: true });
const textFile = path.join(stage, 'font-characters.txt');
fs.writeFileSync(textFile, [...charactersOfTexts(path.join(root, 'assets'))].join(''));
for (const font of fonts) {
  subsetFont(font, path.join(assets, 'Fonts', path.basename(font)), textFile);
}
fs.rmSync(textFile);

const table = JSON.parse(fs.readFileSync(path.join(root, 'assets', 'Emojis', 'emojis.json'), 'utf8'));
const from = path.join(root, 'node_modules', table.package);
const to = path.join(stage, 'node_modules', table.package);
fs.mkdirSync(to, { recursive: true });
let missing = 0;
for (const stem of new Set(Object.values(table.emojis))) {
  const file = `${stem}.svg`;
  if (fs.existsSync(path.join(from, file))) {
    fs.copyFileSync(path.join(from, file), path.join(to, file));
  } else {
    console.error(`stage_data: no picture ${file} in ${from}`);
    missing += 1;
  }
}
if (missing > 0) {
  process.exit(1);
}
