import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CountUp } from './CountUp';

describe('CountUp', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'performance'] });
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('counts up to the value over its duration and again from 0 on a new value', () => {
    const { container, rerender } = render(<CountUp value={10} suffix=" mods" duration={500} />);
    expect(container.textContent).toBe('0 mods');
    act(() => vi.advanceTimersByTime(250));
    expect(Number.parseInt(container.textContent!)).toBeGreaterThanOrEqual(4);
    expect(Number.parseInt(container.textContent!)).toBeLessThan(10);
    act(() => vi.advanceTimersByTime(400));
    expect(container.textContent).toBe('10 mods');
    rerender(<CountUp value={3} suffix=" mods" duration={500} />);
    act(() => vi.advanceTimersByTime(20));
    expect(container.textContent).toBe('0 mods');
    act(() => vi.advanceTimersByTime(600));
    expect(container.textContent).toBe('3 mods');
  });
});

describe('CountUp bounds', () => {
  // Frames run by hand, with the time stamps a browser may hand them.
  function frames() {
    const queue: FrameRequestCallback[] = [];
    vi.spyOn(window, 'requestAnimationFrame').mockImplementation((callback) => queue.push(callback));
    vi.spyOn(window, 'cancelAnimationFrame').mockImplementation(() => undefined);
    return (stamp: number) => act(() => queue.shift()?.(stamp));
  }

  it('counts from 0 at the first frame, whatever its stamp, and never past the value', () => {
    vi.spyOn(performance, 'now').mockReturnValue(1000);
    const runFrame = frames();
    const { container } = render(<CountUp value={7} suffix="MB" />);
    const shown: string[] = [];
    for (const stamp of [990, 1290, 60_000]) {
      runFrame(stamp);
      shown.push(container.textContent!);
    }
    expect(shown).toEqual(['0MB', '3MB', '7MB']);
  });
});
