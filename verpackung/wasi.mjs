// Runs a WASI program (preview 1) with Node's WASI, as the tests start a program: its arguments after
// its path, the process's own standard input, output and error, and its exit status as the process's.
// Nothing of the environment or the file system is handed to it.
//   node --no-warnings wasi.mjs PROGRAM.wasm [ARGUMENTS...]
import { readFile } from 'node:fs/promises';
import process from 'node:process';
import { WASI } from 'node:wasi';

const wasi = new WASI({ version: 'preview1', args: process.argv.slice(2), env: {}, returnOnExit: true });
const modul = await WebAssembly.compile(await readFile(process.argv[2]));
const instanz = await WebAssembly.instantiate(modul, wasi.getImportObject());
process.exitCode = wasi.start(instanz);
