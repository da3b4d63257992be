import { useMemo } from 'react';
import CodeMirror, { EditorView, type BasicSetupOptions } from '@uiw/react-codemirror';
import { java } from '@codemirror/lang-java';
import { json } from '@codemirror/lang-json';
import { creatorTheme } from './creatorTheme';

const MONO = '"JetBrains Mono", "Fira Code", "SF Mono", monospace';

const BASIC_SETUP: BasicSetupOptions = {
  lineNumbers: true,
  highlightActiveLineGutter: true,
  highlightActiveLine: true,
  foldGutter: true,
  bracketMatching: true,
  closeBrackets: true,
  autocompletion: true,
  indentOnInput: true,
  tabSize: 4,
};

const languages = { java: java(), json: json() };

interface CodeEditorProps {
  value: string;
  language: string;
  fontSize: number;
  onChange: (text: string) => void;
}

export function CodeEditor({ value, language, fontSize, onChange }: CodeEditorProps) {
  const extensions = useMemo(() => {
    const fontTheme = EditorView.theme({
      '&': { fontSize: `${fontSize}px` },
      '.cm-content': { fontFamily: MONO },
      '.cm-gutters': { fontFamily: MONO },
    });
    const lang = language === 'java' || language === 'json' ? [languages[language]] : [];
    return [EditorView.lineWrapping, fontTheme, ...lang];
  }, [fontSize, language]);

  return (
    <CodeMirror
      value={value}
      onChange={onChange}
      height="100%"
      className="h-full"
      theme={creatorTheme}
      basicSetup={BASIC_SETUP}
      indentWithTab
      extensions={extensions}
    />
  );
}
