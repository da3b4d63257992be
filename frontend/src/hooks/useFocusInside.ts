import { useEffect, type RefObject } from 'react';

const FOCUSABLE = 'button:not([disabled]), [href], input, select, textarea, [tabindex]:not([tabindex="-1"])';

/**
 * Keeps the keyboard inside `panel` while it is mounted: it takes the focus
 * at once, Tab and Shift+Tab cycle through its own controls, and focus that
 * lands anywhere else is brought back.
 */
export function useFocusInside(panel: RefObject<HTMLElement>) {
  useEffect(() => {
    const controls = () => Array.from(panel.current?.querySelectorAll<HTMLElement>(FOCUSABLE) ?? []);
    controls()[0]?.focus();
    const onKey = (e: KeyboardEvent) => {
      // By the key's place too: some keyboard maps name Shift+Tab "Unidentified".
      if (e.key !== 'Tab' && e.code !== 'Tab') return;
      e.preventDefault();
      const list = controls();
      if (list.length === 0) return;
      const at = list.indexOf(document.activeElement as HTMLElement);
      const step = e.shiftKey ? -1 : 1;
      const next = at === -1 ? (e.shiftKey ? list.length - 1 : 0) : (at + step + list.length) % list.length;
      list[next]!.focus();
    };
    const onFocus = (e: FocusEvent) => {
      if (!panel.current?.contains(e.target as Node)) controls()[0]?.focus();
    };
    document.addEventListener('keydown', onKey, true);
    document.addEventListener('focusin', onFocus);
    return () => {
      document.removeEventListener('keydown', onKey, true);
      document.removeEventListener('focusin', onFocus);
    };
  }, [panel]);
}
