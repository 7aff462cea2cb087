// Text as the person reading the screen sees it: every run of blanks (spaces,
// line breaks, tabs) as one space, none at the ends; no text at all as "".
// exacto: a pattern that matches the whole of t and nothing more (for
// hasText, which otherwise matches a part).
'use strict';

const texto = (t) => (t || '').replace(/\s+/g, ' ').trim();
const exacto = (t) => new RegExp('^' + t.replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + '$');

module.exports = { texto, exacto };
