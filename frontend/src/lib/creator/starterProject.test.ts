import { describe, expect, it } from 'vitest';
import { nextEntryId } from './ids';
import { FABRIC_MOD_JSON, MY_MOD_JAVA, STARTER_ACTIVE_ID, STARTER_PROJECT, newFileTemplate } from './starterProject';

describe('the starter project', () => {
  it('numbers its six entries 1 to 6, and new entries go on from 7', () => {
    expect(STARTER_PROJECT.map((e) => [e.name, e.id, e.path, e.children ?? null])).toEqual([
      ['src', 'file_3', 'src', ['file_2']],
      ['main', 'file_2', 'src/main', ['file_1', 'file_4']],
      ['java', 'file_1', 'src/main/java', ['file_5']],
      ['resources', 'file_4', 'src/main/resources', ['file_6']],
      ['MyMod.java', 'file_5', 'src/main/java/com/example/MyMod.java', null],
      ['fabric.mod.json', 'file_6', 'src/main/resources/fabric.mod.json', null],
    ]);
    expect(STARTER_ACTIVE_ID).toBe('file_5');
    expect([nextEntryId(), nextEntryId()]).toEqual(['file_7', 'file_8']);
  });

  it('holds a 29-line MyMod.java with the registration on lines 22 to 26', () => {
    const lines = MY_MOD_JAVA.split('\n');
    expect(lines).toHaveLength(29);
    expect(lines[28]).toBe('');
    expect(lines.slice(11, 14)).toEqual([
      'public class MyMod implements ModInitializer {',
      '\tpublic static final String MOD_ID = "mymod";',
      '\tpublic static final Logger LOGGER = LoggerFactory.getLogger(MOD_ID);',
    ]);
    expect(lines.slice(21, 28)).toEqual([
      '\t\tRegistry.register(',
      '\t\t\tRegistries.ITEM,',
      '\t\t\tnew Identifier(MOD_ID, "custom_item"),',
      '\t\t\tCUSTOM_ITEM',
      '\t\t);',
      '\t}',
      '}',
    ]);
  });

  it('holds fabric.mod.json as tab-indented JSON naming the entry class', () => {
    expect(FABRIC_MOD_JSON.endsWith('}\n')).toBe(true);
    expect(FABRIC_MOD_JSON).toContain('\n\t"authors": ["YourName"],\n');
    expect(FABRIC_MOD_JSON).toContain('\n\t\t"main": ["com.example.MyMod"]\n');
    expect(JSON.parse(FABRIC_MOD_JSON)).toEqual({
      schemaVersion: 1,
      id: 'mymod',
      version: '1.0.0',
      name: 'My Mod',
      description: 'A mod created with Kestrovane',
      authors: ['YourName'],
      environment: '*',
      entrypoints: { main: ['com.example.MyMod'] },
      depends: { fabricloader: '>=0.15.0', minecraft: '~1.20.0', java: '>=17' },
    });
    expect(Object.keys(JSON.parse(FABRIC_MOD_JSON))).toEqual([
      'schemaVersion', 'id', 'version', 'name', 'description', 'authors', 'environment', 'entrypoints', 'depends',
    ]);
  });

  it('starts a new file with its class named after it', () => {
    expect(newFileTemplate('Blocks.java')).toBe('package com.example;\n\npublic class Blocks {\n\n}\n');
    expect(newFileTemplate('NewFile6.java')).toHaveLength(49);
  });
});
