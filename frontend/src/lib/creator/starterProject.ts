import { nextEntryId } from './ids';
import type { FileEntry } from './types';

export const MY_MOD_JAVA = `package com.example;

import net.fabricmc.api.ModInitializer;
import net.fabricmc.fabric.api.item.v1.FabricItemSettings;
import net.minecraft.item.Item;
import net.minecraft.registry.Registries;
import net.minecraft.registry.Registry;
import net.minecraft.util.Identifier;
import org.slf4j.Logger;
import org.slf4j.LoggerFactory;

public class MyMod implements ModInitializer {
\tpublic static final String MOD_ID = "mymod";
\tpublic static final Logger LOGGER = LoggerFactory.getLogger(MOD_ID);

\tpublic static final Item CUSTOM_ITEM = new Item(new FabricItemSettings());

\t@Override
\tpublic void onInitialize() {
\t\tLOGGER.info("Hello from " + MOD_ID);

\t\tRegistry.register(
\t\t\tRegistries.ITEM,
\t\t\tnew Identifier(MOD_ID, "custom_item"),
\t\t\tCUSTOM_ITEM
\t\t);
\t}
}
`;

export const FABRIC_MOD_JSON = `{
\t"schemaVersion": 1,
\t"id": "mymod",
\t"version": "1.0.0",
\t"name": "My Mod",
\t"description": "A mod created with Kestrovane",
\t"authors": ["YourName"],
\t"environment": "*",
\t"entrypoints": {
\t\t"main": ["com.example.MyMod"]
\t},
\t"depends": {
\t\t"fabricloader": ">=0.15.0",
\t\t"minecraft": "~1.20.0",
\t\t"java": ">=17"
\t}
}
`;

/** The text of a freshly created `{Name}.java`. */
export function newFileTemplate(fileName: string): string {
  const className = fileName.replace('.java', '');
  return `package com.example;\n\npublic class ${className} {\n\n}\n`;
}

// The sample keeps its long-standing numbering: java is file_1, its parents
// come next, then resources and the two files.
const javaId = nextEntryId();
const mainId = nextEntryId();
const srcId = nextEntryId();
const resourcesId = nextEntryId();
const myModId = nextEntryId();
const modJsonId = nextEntryId();

export const STARTER_ACTIVE_ID = myModId;

const folder = (id: string, name: string, path: string, children: string[]): FileEntry => ({
  id,
  name,
  path,
  content: '',
  language: '',
  isFolder: true,
  children,
  expanded: true,
});

export const STARTER_PROJECT: readonly FileEntry[] = [
  folder(srcId, 'src', 'src', [mainId]),
  folder(mainId, 'main', 'src/main', [javaId, resourcesId]),
  folder(javaId, 'java', 'src/main/java', [myModId]),
  folder(resourcesId, 'resources', 'src/main/resources', [modJsonId]),
  {
    id: myModId,
    name: 'MyMod.java',
    path: 'src/main/java/com/example/MyMod.java',
    content: MY_MOD_JAVA,
    language: 'java',
    isFolder: false,
  },
  {
    id: modJsonId,
    name: 'fabric.mod.json',
    path: 'src/main/resources/fabric.mod.json',
    content: FABRIC_MOD_JSON,
    language: 'json',
    isFolder: false,
  },
];

/** What the editor shows when the project holds no file at all. */
export const FALLBACK_FILE: FileEntry = STARTER_PROJECT[4]!;
