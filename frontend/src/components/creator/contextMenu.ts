export type ContextTargetType = 'root' | 'folder' | 'file';
export type ContextAction = 'new-file' | 'new-folder' | 'rename' | 'delete';

export interface ContextMenuState {
  x: number;
  y: number;
  /** null for the explorer's empty area. */
  targetId: string | null;
  targetType: ContextTargetType;
}
