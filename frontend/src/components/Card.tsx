import type { ReactNode } from 'react';

interface CardProps {
  children: ReactNode;
  className?: string;
  delay?: number;
}

// The delay only shows when className adds an animation; the card has none.
export function Card({ children, className = '', delay = 0 }: CardProps) {
  return (
    <div className={`card-surface p-6 ${className}`} style={{ animationDelay: `${delay}ms` }}>
      {children}
    </div>
  );
}
