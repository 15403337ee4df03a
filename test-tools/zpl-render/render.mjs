// Renders a ZPL job file to PNG with an independent ZPL renderer, so the
// tests can check labels made by the library as a printer would draw them.
//
//   node render.mjs JOB.zpl OUT.png [WIDTH_MM HEIGHT_MM DOTS_PER_MM]
//
// The job is read as bytes. The renderer takes its input as text, which
// cannot carry the raw bytes of a binary graphic field (^GFB) unchanged, so
// each ^GFB field is handed over as the same field in its hexadecimal form
// (^GFA): same byte count, row length and bits. Everything else is passed
// through as it is. Exits 2 on a usage or file error, 1 when rendering fails.
import fs from "node:fs";
import { ready } from "zpl-renderer-js";

function hexGraphicFields(job) {
  let out = "";
  let at = 0;
  for (;;) {
    const start = job.indexOf("^GFB,", at);
    if (start < 0) return out + job.slice(at).toString("latin1");
    const header = /^\^GFB,(\d+),(\d+),(\d+),/.exec(job.subarray(start, start + 64).toString("latin1"));
    if (header === null) {
      out += job.subarray(at, start + 5).toString("latin1");
      at = start + 5;
      continue;
    }
    const count = Number(header[1]);
    const dataStart = start + header[0].length;
    const data = job.subarray(dataStart, dataStart + count);
    out += job.subarray(at, start).toString("latin1");
    out += `^GFA,${header[1]},${header[2]},${header[3]},` + data.toString("hex").toUpperCase();
    at = dataStart + data.length;
  }
}

const [input, output, width = "101.6", height = "152.4", dpmm = "8"] = process.argv.slice(2);
if (!input || !output) {
  console.error("usage: node render.mjs JOB.zpl OUT.png [WIDTH_MM HEIGHT_MM DOTS_PER_MM]");
  process.exit(2);
}
let job;
try {
  job = fs.readFileSync(input);
} catch (error) {
  console.error(`cannot read ${input}: ${error.message}`);
  process.exit(2);
}
try {
  const { api } = await ready;
  const png = await api.zplToBase64Async(hexGraphicFields(job), Number(width), Number(height),
                                         Number(dpmm));
  fs.writeFileSync(output, Buffer.from(png, "base64"));
} catch (error) {
  console.error(`rendering failed: ${error.message ?? error}`);
  process.exit(1);
}
process.exit(0);
