// The keyboard's focus stays in sight and on the page. Both hooks live in
// one module that the main script loads, so the pages that share the
// handover need no chunk of their own for it.
import { type RefObject, useEffect, useLayoutEffect, useRef } from 'react';
import { KEYBOARD_MARK } from './useKeyboardFocusMark';

/**
 * Brings a control that the keyboard focuses wholly into sight in each box
 * that scrolls it, ring and all (the boxes' scroll padding leaves the room).
 * Chromium scrolls only a control that is out of sight altogether, and WebKit
 * leaves a half-hidden one where it is: a tab at the strip's end, a field
 * under the bottom bar. Not for a click, which would move what the pointer
 * is on; not for the code editor, which scrolls its own text.
 */
export function useFocusInSight() {
  useEffect(() => {
    const onFocus = (e: FocusEvent) => {
      const el = e.target;
      if (!(el instanceof HTMLElement) || el.isContentEditable) return;
      if (!document.documentElement.hasAttribute(KEYBOARD_MARK)) return;
      el.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    };
    document.addEventListener('focusin', onFocus);
    return () => document.removeEventListener('focusin', onFocus);
  }, []);
}

/**
 * For an action that removes an item of a list while the keyboard is in it.
 * `handOver(item)`, called before the action, notes the item beside it (the
 * next, else the one before); once the component has drawn the change, the
 * focus goes to `pick(beside)`, or to `fallback` when no item is left.
 * Without it the focus would fall to the page's body and the next Tab would
 * start again at the top of the window. Focus elsewhere is left where it is.
 */
export function useFocusHandover(
  pick: (item: Element) => HTMLElement | null,
  fallback: RefObject<HTMLElement | null>,
) {
  // undefined: nothing to hand over; null: no item beside the one that went.
  const beside = useRef<Element | null | undefined>(undefined);
  useLayoutEffect(() => {
    const item = beside.current;
    if (item === undefined) return;
    beside.current = undefined;
    ((item?.isConnected ? pick(item) : null) ?? fallback.current)?.focus();
  });
  return (going: Element | null | undefined) => {
    if (going?.contains(document.activeElement)) {
      beside.current = going.nextElementSibling ?? going.previousElementSibling;
    }
  };
}
