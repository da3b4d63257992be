import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useLocalStorage } from './useLocalStorage';

describe('useLocalStorage', () => {
  it.each([
    ['nothing stored', null, 'fallback'],
    ['JSON text', '"stored"', 'stored'],
    ['text that is not JSON', 'not json', 'fallback'],
  ])('reads %s', (_name, stored, value) => {
    if (stored !== null) localStorage.setItem('browse:search', stored);
    const { result } = renderHook(() => useLocalStorage('browse:search', 'fallback'));
    expect(result.current[0]).toBe(value);
  });

  it('stores values and updates as JSON, keeping the setter', () => {
    const { result } = renderHook(() => useLocalStorage('modcreator:fontSize', 13));
    const set = result.current[1];
    act(() => set(14));
    act(() => set((n) => n + 1));
    expect(result.current[0]).toBe(15);
    expect(localStorage.getItem('modcreator:fontSize')).toBe('15');
    expect(result.current[1]).toBe(set);
  });

  it('changes the value even when storage refuses the write', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('QuotaExceededError');
    });
    const { result } = renderHook(() => useLocalStorage('settings:autoLaunch', false));
    act(() => result.current[1](true));
    expect(result.current[0]).toBe(true);
  });

  it('does not share state between copies', () => {
    const a = renderHook(() => useLocalStorage('browse:loader', ''));
    const b = renderHook(() => useLocalStorage('browse:loader', ''));
    act(() => a.result.current[1]('fabric'));
    expect(b.result.current[0]).toBe('');
    expect(renderHook(() => useLocalStorage('browse:loader', '')).result.current[0]).toBe('fabric');
  });
});
