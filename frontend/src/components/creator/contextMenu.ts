export type ContextTargetType = 'root' | 'folder' | 'file';
export type ContextAction = 'new-file' | 'new-folder' | 'rename' | 'delete';

export interface ContextMenuState {
  x: number;
  y: number;
  /** null for the explorer's empty area. */
  targetId: string | null;
  targetType: ContextTargetType;
}

export interface MenuPlace {
  left: number;
  top: number;
  /** The corner at the pointer, where the menu grows from. */
  origin: string;
}

/**
 * Where a `width` by `height` menu opened at the pointer (`x`, `y`) goes so
 * that all of it lies in the `viewWidth` by `viewHeight` window: right of and
 * below the pointer where there is room, else left of or above it; a menu
 * larger than the room on both sides keeps to the window's edge.
 */
export function placeMenu(
  x: number,
  y: number,
  width: number,
  height: number,
  viewWidth: number,
  viewHeight: number,
): MenuPlace {
  const toLeft = x + width > viewWidth;
  const upward = y + height > viewHeight;
  const left = toLeft ? Math.max(0, Math.min(x, viewWidth) - width) : x;
  const top = upward ? Math.max(0, Math.min(y, viewHeight) - height) : y;
  return { left, top, origin: `${upward ? 'bottom' : 'top'} ${toLeft ? 'right' : 'left'}` };
}
