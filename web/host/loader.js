// Fetches package files for the C++ (WebMovieSource, WebSound), only under content/ beside the
// page, and reports each response, each piece of its body and its end back to the module, which
// decides whether to go on: it holds every file to its kind's size limit. A file's size alone
// can be asked for first (HEAD), as a file is opened before it is read.

// A package path as a relative address: each name encoded on its own, so nothing in a name is
// read as a folder, a query or a fragment.
function contentAddress(path) {
  return 'content/' + path.split('/').map(encodeURIComponent).join('/');
}

// The C++ asks only for resolved package paths; anything else is refused here too.
function isPackagePath(path) {
  return path.length > 0 && !path.startsWith('/') && !path.includes('\\') &&
      path.split('/').every((name) => name !== '' && name !== '.' && name !== '..');
}

function joined(chunks, size) {
  const body = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    body.set(chunk, at);
    at += chunk.length;
  }
  return body;
}

export function createLoader(course, test) {
  // Fetches under way, and bodies that have come until the C++ has taken them.
  const requests = new Map();

  function report(id, entry, call) {
    if (requests.get(id) !== entry) return false;
    return call();
  }

  function stop(id) {
    const entry = requests.get(id);
    if (!entry) return;
    requests.delete(id);
    entry.controller.abort();
  }

  function ask(address, entry, method) {
    return fetch(address, {
      method,
      signal: entry.controller.signal,
      mode: 'same-origin',
      credentials: 'same-origin',
      // A redirect could lead outside content/: it is not followed.
      redirect: 'error',
    });
  }

  function lengthOf(response) {
    const header = response.headers.get('Content-Length');
    return header !== null && /^\d+$/.test(header.trim()) ? Number(header) : -1;
  }

  async function runSize(id, address, entry) {
    let status = 0;
    let length = -1;
    try {
      const response = await ask(address, entry, 'HEAD');
      status = response.status;
      if (response.ok) length = lengthOf(response);
    } catch (e) {
      status = 0;
    }
    if (requests.get(id) !== entry) return;
    requests.delete(id);
    course()._course_fetch_sized(id, status, length);
  }

  async function run(id, address, entry) {
    let response;
    try {
      response = await ask(address, entry, 'GET');
    } catch (e) {
      if (requests.get(id) === entry) {
        requests.delete(id);
        course()._course_fetch_failed(id, 0);
      }
      return;
    }
    if (requests.get(id) !== entry) return;
    if (!response.ok) {
      requests.delete(id);
      response.body?.cancel().catch(() => {});
      course()._course_fetch_failed(id, response.status);
      return;
    }
    if (!report(id, entry, () => course()._course_fetch_opened(id, lengthOf(response)))) {
      stop(id);
      return;
    }
    const chunks = [];
    let size = 0;
    try {
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (requests.get(id) !== entry) return;
        if (done) break;
        chunks.push(value);
        size += value.length;
        if (!report(id, entry, () => course()._course_fetch_read(id, size))) {
          stop(id);
          return;
        }
      }
    } catch (e) {
      if (requests.get(id) === entry) {
        requests.delete(id);
        course()._course_fetch_failed(id, -1);
      }
      return;
    }
    entry.body = joined(chunks, size);
    // The C++ copies the body, or hands it to the decoders, during this call.
    course()._course_fetch_finished(id, size);
    if (requests.get(id) === entry) requests.delete(id);
  }

  // Starts `how` on a package path; `refuse` answers for a path that is not one.
  function begin(id, path, how, refuse) {
    if (!isPackagePath(path)) {
      queueMicrotask(refuse);
      return;
    }
    const entry = { controller: new AbortController(), body: null };
    requests.set(id, entry);
    how(id, contentAddress(path), entry);
  }

  return {
    // The size of a package file, without its body.
    size(id, path) {
      if (isPackagePath(path)) test.fetched.push(contentAddress(path));
      begin(id, path, runSize, () => course()._course_fetch_sized(id, 0, -1));
    },
    // The whole of a package file. window.courseTest.fetched lists every address asked for,
    // once for each request (a size and then the body are two).
    start(id, path) {
      if (isPackagePath(path)) test.fetched.push(contentAddress(path));
      begin(id, path, run, () => course()._course_fetch_failed(id, 0));
    },
    abort: stop,
    copy(id, heap, into) {
      const entry = requests.get(id);
      if (entry && entry.body) heap.set(entry.body, into);
    },
    // The body of a finished fetch, handed over once.
    take(id) {
      const entry = requests.get(id);
      if (!entry || !entry.body) return null;
      requests.delete(id);
      return entry.body;
    },
  };
}
