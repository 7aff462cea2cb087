// The text of a PDF as its real reader sees it: poppler's pdftotext with the
// layout kept, from bytes the test fetched.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

function textoPDF(bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-pdf-'));
  try {
    const p = path.join(dir, 'c.pdf');
    fs.writeFileSync(p, bytes);
    return execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', p, '-']).toString('utf8');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

module.exports = { textoPDF };
