// Reads the built sample course's movies, as the desktop course walk does through its driver,
// to find out which answers are right and which names a screen's clips have.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { kRepoRoot } from './harness.mjs';

let exerciseClasses = null;

// The classes of the family "exercise", as the program's class registry names them (the
// desktop build's content-check, COURSE_CONTENT_CHECK naming another), asked once.
function isExercise(className) {
  if (!exerciseClasses) {
    const tool = process.env.COURSE_CONTENT_CHECK || path.join(kRepoRoot, 'build/tools/content-check/content-check');
    if (!fs.existsSync(tool))
      throw new Error(`no content-check at ${tool}: build it with cmake --build build --target content-check (or set COURSE_CONTENT_CHECK)`);
    exerciseClasses = new Set(execFileSync(tool, ['--family', 'exercise'], { encoding: 'utf8' }).split('\n').filter(Boolean));
    if (exerciseClasses.size === 0) throw new Error(`${tool} --family exercise names no class`);
  }
  return exerciseClasses.has(className || '');
}

export function readMovie(content, moviePath) {
  const file = path.join(content, moviePath.endsWith('.movie') ? moviePath : moviePath + '.movie');
  return JSON.parse(fs.readFileSync(file, 'utf8'));
}

export function unitFolder(n) {
  return `contents/mainScenes/units/unit${n}`;
}

// The exercise of each page of unit n's workbook, in page order: { page, name, kind, settings,
// children (names) }. `kind` is the exercise's class, one of the family "exercise".
export function workbookPages(content, n) {
  const movie = readMovie(content, `${unitFolder(n)}/workbook`);
  const pager = Object.values(movie.symbols).find((s) => s.class === 'Main');
  if (!pager) throw new Error(`unit ${n}'s workbook has no pager symbol of class Main`);
  const pages = [];
  for (const placement of pager.children || []) {
    const symbol = movie.symbols[placement.symbol];
    if (!symbol || !isExercise(symbol.class)) continue;
    const frames = placement.frames === undefined ? [1, pager.frames || 1]
      : Array.isArray(placement.frames) ? placement.frames : [placement.frames, placement.frames];
    for (let page = frames[0]; page <= frames[1]; ++page) pages[page - 1] = exercise(placement, symbol);
  }
  return pages.map((p, i) => ({ page: i + 1, ...p }));
}

// The exercises of a review movie (contents/mainScenes/review/reviewK), as workbookPages.
export function reviewExercises(content, k) {
  const movie = readMovie(content, `contents/mainScenes/review/review${k}`);
  const root = movie.symbols[movie.root];
  return (root.children || [])
    .filter((c) => isExercise(movie.symbols[c.symbol]?.class))
    .map((c) => exercise(c, movie.symbols[c.symbol]));
}

function exercise(placement, symbol) {
  return {
    name: placement.name,
    kind: symbol.class,
    settings: symbol.settings || {},
    children: (symbol.children || []).map((c) => c.name).filter(Boolean),
  };
}

// The clips to click, in order, that answer an exercise right: for a choice, the right choice
// of each row; for a pick-all, every right item. (A match is answered by drags: rightDrags.)
export function rightClicks(ex) {
  if (ex.kind === 'ChoiceExercise') return ex.settings.rightAns.map((choice, row) => `ch${row + 1}${choice}`);
  if (ex.kind === 'PickAllExercise') return [...ex.settings.rightAns];
  return [];
}

// For a match: each word to drag and the picture it belongs on.
export function rightDrags(ex) {
  if (ex.kind !== 'MatchExercise') return [];
  return Array.from({ length: ex.settings.pairs }, (_, i) => [`drag${i}`, `drop${i}`]);
}

// One wrong choice of the first row of a choice exercise.
export function wrongChoice(ex) {
  const right = ex.settings.rightAns[0];
  return `ch1${right === '1' ? '2' : '1'}`;
}

// The first poster word of unit n, by package path.
export function posterWord(n, k = 0) {
  return `${unitFolder(n)}/sounds/poster/word${k}.mp3`;
}

// The package path of a sound a movie names relative to its own folder.
export function packagePath(movieFolder, relative) {
  return path.posix.normalize(path.posix.join(movieFolder, relative));
}
