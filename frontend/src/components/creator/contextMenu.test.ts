import { describe, expect, it } from 'vitest';
import { placeMenu } from './contextMenu';

describe('placeMenu', () => {
  // A 200 by 120 menu in a 900 by 600 window.
  it.each([
    ['with room right and below: at the pointer', 100, 100, { left: 100, top: 100, origin: 'top left' }],
    ['just fitting on both sides: still at the pointer', 700, 480, { left: 700, top: 480, origin: 'top left' }],
    ['near the right edge: to the left', 750, 100, { left: 550, top: 100, origin: 'top right' }],
    ['near the bottom: upward', 100, 550, { left: 100, top: 430, origin: 'bottom left' }],
    ['in the lower right corner: left and upward', 890, 590, { left: 690, top: 470, origin: 'bottom right' }],
    ['with the pointer past the edge: against the edge', 950, 650, { left: 700, top: 480, origin: 'bottom right' }],
  ])('%s', (_case, x, y, expected) => {
    expect(placeMenu(x, y, 200, 120, 900, 600)).toEqual(expected);
  });

  it('keeps a menu larger than the room on either side at the window edge', () => {
    expect(placeMenu(50, 40, 200, 120, 150, 100)).toEqual({ left: 0, top: 0, origin: 'bottom right' });
  });
});
