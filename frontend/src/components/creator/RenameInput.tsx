import { useEffect, useRef, useState } from 'react';

interface RenameInputProps {
  name: string;
  onConfirm: (text: string) => void;
  onCancel: () => void;
}

export function RenameInput({ name, onConfirm, onCancel }: RenameInputProps) {
  const [text, setText] = useState(name);
  const input = useRef<HTMLInputElement>(null);
  // Enter or Escape ends the edit; the blur that follows must not end it again.
  const finished = useRef(false);

  useEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, []);

  const finish = (confirm: boolean) => {
    if (finished.current) return;
    finished.current = true;
    if (confirm) onConfirm(text);
    else onCancel();
  };

  return (
    <input
      ref={input}
      aria-label="New name"
      value={text}
      onChange={(e) => setText(e.target.value)}
      onKeyDown={(e) => {
        if (e.key === 'Enter') finish(true);
        else if (e.key === 'Escape') finish(false);
      }}
      onBlur={() => finish(true)}
      onClick={(e) => e.stopPropagation()}
      // The field is for typing a name: a right-click opens no menu, neither
      // the row's nor the web view's.
      onContextMenu={(e) => {
        e.preventDefault();
        e.stopPropagation();
      }}
      className="min-w-0 flex-1 rounded-sm border border-lime bg-surface-base px-1 text-xs text-white outline-none"
    />
  );
}
