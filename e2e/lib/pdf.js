// Reading a PDF the program sent, as a person's reader would: poppler's
// pdftotext with the layout kept.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// The text of the PDF's bytes.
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
