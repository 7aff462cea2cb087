// Days as the seeded documents write them, in the machine's local time (the
// server under test runs on the same clock).
'use strict';

const dos = (n) => String(n).padStart(2, '0');

// Today, YYYY-MM-DD.
function hoy() {
  const d = new Date();
  return `${d.getFullYear()}-${dos(d.getMonth() + 1)}-${dos(d.getDate())}`;
}

// The calendar month before today's, YYYY-MM.
function mesPasado() {
  const d = new Date();
  const m = new Date(d.getFullYear(), d.getMonth() - 1, 1);
  return `${m.getFullYear()}-${dos(m.getMonth() + 1)}`;
}

module.exports = { dos, hoy, mesPasado };
