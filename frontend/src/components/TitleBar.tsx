import type { MouseEvent } from 'react';
import { Minus, Square, X } from 'lucide-react';
import { api } from '../lib/api';

// A press on any of these (or inside one) is theirs, not a window drag.
export const NO_DRAG_TAGS = ['BUTTON', 'INPUT', 'TEXTAREA', 'SELECT', 'A', 'SVG', 'PATH', 'LABEL'];

// The shell may refuse a window action; there is nothing to tell the user.
function fire(action: () => Promise<void>) {
  action().catch(() => undefined);
}

function pressedOnControl(target: EventTarget | null): boolean {
  for (let el = target instanceof Element ? target : null; el; el = el.parentElement) {
    if (NO_DRAG_TAGS.includes(el.tagName.toUpperCase())) return true;
  }
  return false;
}

// The close button has its own hover look; sharing the others' hover classes
// would let whichever utility comes later in the style sheet win. The buttons
// fill the bar's height, and Close meets the window's edge: the ring goes inside.
const buttonShape =
  'flex h-full w-10 items-center justify-center text-text-muted -outline-offset-2 transition-colors duration-150';
const buttonClass = `${buttonShape} hover:bg-white/5 hover:text-text-primary`;
const closeButtonClass = `${buttonShape} hover:bg-red-500/80 hover:text-white`;

export function TitleBar() {
  const onMouseDown = (e: MouseEvent<HTMLDivElement>) => {
    if (e.button !== 0 || pressedOnControl(e.target)) return;
    e.preventDefault();
    fire(e.detail === 2 ? api.toggleMaximizeWindow : api.startDraggingWindow);
  };

  return (
    <div
      data-testid="title-bar"
      onMouseDown={onMouseDown}
      className="flex h-9 shrink-0 select-none items-stretch border-b border-border bg-surface-sidebar"
    >
      <div className="flex-1 px-4" />
      <div className="flex">
        <button type="button" aria-label="Minimize" className={buttonClass} onClick={() => fire(api.minimizeWindow)}>
          <Minus size={14} strokeWidth={2} />
        </button>
        <button type="button" aria-label="Maximize" className={buttonClass} onClick={() => fire(api.toggleMaximizeWindow)}>
          <Square size={11} strokeWidth={2} />
        </button>
        <button
          type="button"
          aria-label="Close"
          className={closeButtonClass}
          onClick={() => fire(api.closeWindow)}
        >
          <X size={14} strokeWidth={2} />
        </button>
      </div>
    </div>
  );
}
