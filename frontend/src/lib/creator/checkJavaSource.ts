import type { Diagnostic, Severity } from './types';

const SKIPPED_PREFIXES = ['//', '/*', '*', 'package ', 'import '];

// Lines that start a statement which must end in a semicolon. A plain prefix
// test: "Registry" also matches "Registry.register(".
const STATEMENT_PREFIXES = [
  'return',
  'throw',
  'break',
  'continue',
  'this.',
  'super.',
  'System.',
  'LOGGER.',
  'MOD_ID',
  'FabricLoader',
  'Registry',
  'Identifier',
  'ModContainer',
  'Entrypoint',
];

const MODIFIER_START = /^(private|public|protected|static|final)\s/;
const LINE_ENDINGS = [';', '{', '}', ','];

function needsSemicolon(trimmed: string): boolean {
  if (STATEMENT_PREFIXES.some((p) => trimmed.startsWith(p))) return true;
  return MODIFIER_START.test(trimmed) && !trimmed.endsWith('{');
}

function count(text: string, ch: string): number {
  let n = 0;
  for (const c of text) if (c === ch) n += 1;
  return n;
}

/**
 * A quick line-based look over Java source, not a parser: missing
 * semicolons, unbalanced braces (strings and comments included) and a
 * missing class.
 */
export function checkJavaSource(text: string): Diagnostic[] {
  const found: Diagnostic[] = [];
  const lines = text.split('\n');

  lines.forEach((raw, index) => {
    const trimmed = raw.trim();
    if (trimmed === '' || SKIPPED_PREFIXES.some((p) => trimmed.startsWith(p))) return;
    if (needsSemicolon(trimmed) && !LINE_ENDINGS.some((end) => trimmed.endsWith(end))) {
      found.push({ line: index + 1, col: trimmed.length, severity: 'error', message: 'Missing semicolon' });
    }
  });

  const balance = count(text, '{') - count(text, '}');
  if (balance > 0) {
    found.push({
      line: lines.length,
      col: 1,
      severity: 'error',
      message: `Unclosed brace — ${balance} '{' without matching '}'`,
    });
  } else if (balance < 0) {
    found.push({
      line: 1,
      col: 1,
      severity: 'error',
      message: `Extra closing brace — ${-balance} '}' without matching '{'`,
    });
  }

  if (!text.includes('class ') && text.length > 20) {
    found.push({
      line: 1,
      col: 1,
      severity: 'warning',
      message: 'No class declaration found — Fabric mods require a main class',
    });
  }

  if (found.length === 0 && text.length > 50) {
    found.push({ line: 0, col: 0, severity: 'info', message: 'No issues detected' });
  }
  return found;
}

export function countSeverity(diagnostics: readonly Diagnostic[], severity: Severity): number {
  return diagnostics.filter((d) => d.severity === severity).length;
}
