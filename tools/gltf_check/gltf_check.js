#!/usr/bin/env node
// Validates each GLB named on the command line; prints the validator's messages and exits 1
// when any file has an error or a warning. Usage: node gltf_check.js [--allow CODE]... FILE...
'use strict';
const fs = require('fs');
const validator = require('gltf-validator');

async function main() {
  const args = process.argv.slice(2);
  const allowed = new Set();
  const files = [];
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--allow') allowed.add(args[++i]);
    else files.push(args[i]);
  }
  let failed = files.length === 0;
  for (const file of files) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
      maxIssues: 100,
    });
    const bad = report.issues.messages.filter((m) => m.severity <= 1 && !allowed.has(m.code));
    for (const m of report.issues.messages) {
      console.log(`${file}: ${['error', 'warning', 'info', 'hint'][m.severity]} ${m.code} ${m.pointer || ''} ${m.message}`);
    }
    console.log(`${file}: ${report.issues.numErrors} errors, ${report.issues.numWarnings} warnings`);
    if (bad.length > 0) failed = true;
  }
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(2);
});
