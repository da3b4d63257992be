import { useEffect } from 'react';

/** Set on the document's root while the keyboard, not the pointer, was used last. */
export const KEYBOARD_MARK = 'data-keyboard';

// Held alone they move no focus (Shift before Shift+Tab, Ctrl before Ctrl+K).
const MODIFIER_KEYS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock']);

/**
 * Marks the root while the keyboard leads, for the style sheet's focus ring.
 * The web view's own `:focus-visible` is not enough: WebKit does not match it
 * when a script moves the focus after a click (the overlays' Tab trap), so a
 * dialog opened with the mouse would take Tabs without showing where they go.
 */
export function useKeyboardFocusMark() {
  useEffect(() => {
    const root = document.documentElement;
    const onKey = (e: KeyboardEvent) => {
      if (!MODIFIER_KEYS.has(e.key)) root.setAttribute(KEYBOARD_MARK, '');
    };
    const onPointer = () => root.removeAttribute(KEYBOARD_MARK);
    // Capturing on the window: before any handler of the page moves the focus.
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('pointerdown', onPointer, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      window.removeEventListener('pointerdown', onPointer, true);
      root.removeAttribute(KEYBOARD_MARK);
    };
  }, []);
}
