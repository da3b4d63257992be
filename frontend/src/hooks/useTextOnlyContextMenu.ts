import { useEffect } from 'react';

// Inputs that take typed text; the others (check boxes, buttons) have no use
// for the cut-copy-paste menu.
const TEXT_INPUT_TYPES = new Set(['', 'text', 'search', 'url', 'email', 'password', 'tel', 'number']);

/** Whether a right-click here should get the system's text menu. */
export function wantsTextMenu(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  // The Create page never shows the web view's menu, not even in its editor
  // or rename field: the explorer's own menu is the only one there.
  if (target.closest('[data-page="mod-creator"]')) return false;
  // The editor's text is a contenteditable block, so this covers it too.
  if (target.closest('textarea, [contenteditable]:not([contenteditable="false"])')) return true;
  const input = target.closest('input');
  return input !== null && TEXT_INPUT_TYPES.has((input.getAttribute('type') ?? '').toLowerCase());
}

/**
 * Cancels the web view's own menu (back, forward, reload: reload would
 * restart the front end and lose what the page held) everywhere but in text
 * fields outside the Create page. Menus the page draws itself cancel the
 * event on their own.
 */
export function useTextOnlyContextMenu() {
  useEffect(() => {
    const onMenu = (e: MouseEvent) => {
      if (!wantsTextMenu(e.target)) e.preventDefault();
    };
    document.addEventListener('contextmenu', onMenu);
    return () => document.removeEventListener('contextmenu', onMenu);
  }, []);
}
