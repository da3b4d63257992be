import { useEffect, type RefObject } from 'react';

const FOCUSABLE = [
  'button:not([disabled])',
  '[href]',
  'input:not([disabled])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"])',
].join(', ');

// Overlays may open over one another (the palette over a dialog): only the
// newest holds the keyboard.
const stack: HTMLElement[] = [];
// How many open overlays made each element inert: it wakes when none does.
const inertBy = new Map<Element, number>();

/**
 * Makes everything beside `layer` and beside each of its ancestors inert, so
 * the frame behind takes neither focus nor the pointer; answers the undo.
 */
function inertAround(layer: HTMLElement): () => void {
  const made: Element[] = [];
  let node: Element = layer;
  while (node !== document.body && node.parentElement) {
    const parent: Element = node.parentElement;
    for (const sibling of Array.from(parent.children)) {
      if (sibling === node) continue;
      const count = inertBy.get(sibling) ?? 0;
      // Inert on its own account: not ours to wake later.
      if (count === 0 && sibling.hasAttribute('inert')) continue;
      inertBy.set(sibling, count + 1);
      sibling.setAttribute('inert', '');
      made.push(sibling);
    }
    node = parent;
  }
  return () => {
    for (const el of made) {
      const count = (inertBy.get(el) ?? 1) - 1;
      if (count > 0) {
        inertBy.set(el, count);
      } else {
        inertBy.delete(el);
        el.removeAttribute('inert');
      }
    }
  };
}

/**
 * Where the keyboard goes when an overlay closes and the control that had it
 * before is gone, or there was none (the onboarding opens over the frame's
 * first paint): the page's first control, else the window's.
 */
function firstControlBehind(): HTMLElement | undefined {
  const page = document.querySelector('main');
  return page?.querySelector<HTMLElement>(FOCUSABLE) ?? document.querySelector<HTMLElement>(FOCUSABLE) ?? undefined;
}

/**
 * Keeps the keyboard inside the overlay `layer` while it is mounted: it takes
 * the focus at once, Tab and Shift+Tab cycle through its own controls, the
 * rest of the document is inert, and focus that lands anywhere else is
 * brought back. On leaving, focus returns to the control that had it before,
 * or to the page's first control when that one is gone.
 */
export function useFocusInside(layer: RefObject<HTMLElement>) {
  useEffect(() => {
    const root = layer.current;
    if (!root) return undefined;
    const opener = document.activeElement;
    stack.push(root);
    const wake = inertAround(root);
    const onTop = () => stack[stack.length - 1] === root;
    const controls = () => Array.from(root.querySelectorAll<HTMLElement>(FOCUSABLE));
    controls()[0]?.focus();

    const onKey = (e: KeyboardEvent) => {
      // By the key's place too: some keyboard maps name Shift+Tab "Unidentified".
      if ((e.key !== 'Tab' && e.code !== 'Tab') || !onTop()) return;
      e.preventDefault();
      const list = controls();
      if (list.length === 0) return;
      const at = list.indexOf(document.activeElement as HTMLElement);
      const step = e.shiftKey ? -1 : 1;
      const next = at === -1 ? (e.shiftKey ? list.length - 1 : 0) : (at + step + list.length) % list.length;
      list[next]!.focus();
    };
    const onFocus = (e: FocusEvent) => {
      if (onTop() && !root.contains(e.target as Node)) controls()[0]?.focus();
    };
    document.addEventListener('keydown', onKey, true);
    document.addEventListener('focusin', onFocus);
    return () => {
      document.removeEventListener('keydown', onKey, true);
      document.removeEventListener('focusin', onFocus);
      const wasOnTop = onTop();
      stack.splice(stack.indexOf(root), 1);
      wake();
      if (!wasOnTop) return;
      // Awake again first: an inert control takes no focus.
      const back = opener instanceof HTMLElement && opener !== document.body && opener.isConnected ? opener : undefined;
      (back ?? firstControlBehind())?.focus();
    };
  }, [layer]);
}
