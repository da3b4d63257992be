import { describe, expect, it } from 'vitest';
import { checkJavaSource } from './checkJavaSource';
import { MY_MOD_JAVA, newFileTemplate } from './starterProject';
import type { Diagnostic } from './types';

const err = (line: number, col: number, message = 'Missing semicolon'): Diagnostic => ({
  line,
  col,
  severity: 'error',
  message,
});
const NO_CLASS: Diagnostic = {
  line: 1,
  col: 1,
  severity: 'warning',
  message: 'No class declaration found — Fabric mods require a main class',
};
const NO_ISSUES: Diagnostic = { line: 0, col: 0, severity: 'info', message: 'No issues detected' };

describe('checkJavaSource', () => {
  it.each<[string, string, Diagnostic[]]>([
    ['the sample MyMod.java', MY_MOD_JAVA, [err(22, 18)]],
    ['a new NewFile6.java (49 characters)', newFileTemplate('NewFile6.java'), []],
    ['a new NewFile123.java (51 characters)', newFileTemplate('NewFile123.java'), [NO_ISSUES]],
    [
      'a "{" inside a string, reported on the last line',
      'public class A {\n\tString s = "{";\n}\n',
      [err(4, 1, "Unclosed brace — 1 '{' without matching '}'")],
    ],
    [
      'braces in comments, too many closing ones',
      'public class A {\n\t// }}\n}\n',
      [err(1, 1, "Extra closing brace — 2 '}' without matching '{'")],
    ],
    [
      'findings in their fixed order',
      'return value\n\tthrow error\n{ {',
      [err(1, 12), err(2, 11), err(3, 1, "Unclosed brace — 2 '{' without matching '}'"), NO_CLASS],
    ],
    [
      'lines that are never candidates',
      [
        'package com.example',
        'import a.b.C',
        '// return x',
        '/* return x',
        ' * return x',
        'public void run() {',
        'publicity stunt',
        'int count = 0',
        'class A {}',
        '}',
      ].join('\n'),
      [NO_ISSUES],
    ],
    [
      'plain prefix tests and modifier lines',
      [
        'class A {',
        'returned = 1',
        'Registry.register(',
        'private\tint x',
        'static int y = f(a,',
        'LOGGER.info("x") }',
        'MOD_ID',
      ].join('\n'),
      [err(2, 12), err(3, 18), err(4, 13), err(7, 6)],
    ],
    ['Windows line ends', 'public class A {\r\n\treturn 1\r\n}\r\n', [err(2, 8)]],
    ['short text without a class', 'int x = 1;', []],
    ['longer text without a class', 'int x = 1;\nint y = 2;\nint z = 3;', [NO_CLASS]],
  ])('%s', (_name, text, expected) => {
    expect(checkJavaSource(text)).toEqual(expected);
  });
});
