import { useEffect, useState } from 'react';

interface CountUpProps {
  value: number;
  suffix?: string;
  duration?: number;
}

export function CountUp({ value, suffix = '', duration = 600 }: CountUpProps) {
  const [count, setCount] = useState(0);

  useEffect(() => {
    const start = performance.now();
    let frame = 0;
    const step = (now: number) => {
      // A frame's time stamp can lie just before the start noted here.
      const progress = Math.min(Math.max((now - start) / duration, 0), 1);
      const next = Math.floor(progress * value);
      setCount((shown) => (shown === next ? shown : next));
      if (progress < 1) frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [value, duration]);

  return (
    <>
      {count}
      {suffix}
    </>
  );
}
