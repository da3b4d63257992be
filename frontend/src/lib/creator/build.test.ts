import { describe, expect, it } from 'vitest';
import { buildVerdict, countProjectIssues, problemsLabel } from './build';
import { renameEntry } from './project';
import { STARTER_PROJECT, STARTER_ACTIVE_ID } from './starterProject';
import type { FileEntry } from './types';

describe('buildVerdict', () => {
  it.each([
    [1, 0, 'Build failed — 1 error'],
    [2, 0, 'Build failed — 2 errors'],
    [1, 1, 'Build failed — 1 error, 1 warning'],
    [3, 2, 'Build failed — 3 errors, 2 warnings'],
    [0, 0, 'Build succeeded — no issues found'],
    [0, 1, 'Build succeeded with 1 warning'],
    [0, 4, 'Build succeeded with 4 warnings'],
  ])('%i errors and %i warnings: %s', (errors, warnings, text) => {
    expect(buildVerdict(errors, warnings)).toBe(text);
  });
});

describe('problemsLabel', () => {
  it.each([
    [1, 0, '1 error'],
    [2, 5, '2 errors'],
    [0, 1, '1 warning'],
    [0, 3, '3 warnings'],
    [0, 0, 'Clean'],
  ])('%i errors and %i warnings: %s', (errors, warnings, text) => {
    expect(problemsLabel(errors, warnings)).toBe(text);
  });
});

describe('countProjectIssues', () => {
  const noClass: FileEntry = { id: 'x', name: 'Notes.java', path: 'Notes.java', content: 'just some notes, no code', language: 'java' };

  it('adds up the Java files only', () => {
    expect(countProjectIssues(STARTER_PROJECT)).toEqual({ errors: 1, warnings: 0 });
    expect(countProjectIssues([...STARTER_PROJECT, noClass, { ...noClass, id: 'y' }])).toEqual({ errors: 1, warnings: 2 });
  });

  it('drops a file renamed to .json out of the build', () => {
    expect(countProjectIssues(renameEntry(STARTER_PROJECT, STARTER_ACTIVE_ID, 'MyMod.json'))).toEqual({
      errors: 0,
      warnings: 0,
    });
    // Any other name keeps it a Java file.
    expect(countProjectIssues(renameEntry(STARTER_PROJECT, STARTER_ACTIVE_ID, 'README'))).toEqual({
      errors: 1,
      warnings: 0,
    });
  });
});
