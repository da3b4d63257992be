import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CountUp } from './CountUp';

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'performance'] });
});
afterEach(() => {
  vi.useRealTimers();
});

describe('CountUp', () => {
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
