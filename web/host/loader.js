// Fetches package files for the C++ (WebMovieSource, WebSound), only under content/ beside the
// page, and reports each response, each piece of its body and its end back to the module, which
// decides whether to go on: it holds every file to its kind's size limit.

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

  function report(request, entry, call) {
    if (requests.get(request) !== entry) return false;
    return call();
  }

  function stop(request) {
    const entry = requests.get(request);
    if (!entry) return;
    requests.delete(request);
    entry.controller.abort();
  }

  async function run(request, address, entry) {
    let response;
    try {
      response = await fetch(address, {
        signal: entry.controller.signal,
        mode: 'same-origin',
        credentials: 'same-origin',
        // A redirect could lead outside content/: it is not followed.
        redirect: 'error',
      });
    } catch (e) {
      if (requests.get(request) === entry) {
        requests.delete(request);
        course()._course_fetch_failed(request, 0);
      }
      return;
    }
    if (requests.get(request) !== entry) return;
    if (!response.ok) {
      requests.delete(request);
      response.body?.cancel().catch(() => {});
      course()._course_fetch_failed(request, response.status);
      return;
    }
    const header = response.headers.get('Content-Length');
    const length = header !== null && /^\d+$/.test(header.trim()) ? Number(header) : -1;
    if (!report(request, entry, () => course()._course_fetch_opened(request, length))) {
      stop(request);
      return;
    }
    const chunks = [];
    let size = 0;
    try {
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (requests.get(request) !== entry) return;
        if (done) break;
        chunks.push(value);
        size += value.length;
        if (!report(request, entry, () => course()._course_fetch_read(request, size))) {
          stop(request);
          return;
        }
      }
    } catch (e) {
      if (requests.get(request) === entry) {
        requests.delete(request);
        course()._course_fetch_failed(request, -1);
      }
      return;
    }
    entry.body = joined(chunks, size);
    // The C++ copies the body, or hands it to the decoders, during this call.
    course()._course_fetch_finished(request, size);
    if (requests.get(request) === entry) requests.delete(request);
  }

  return {
    start(request, path) {
      if (!isPackagePath(path)) {
        queueMicrotask(() => course()._course_fetch_failed(request, 0));
        return;
      }
      const address = contentAddress(path);
      test.fetched.push(address);
      const entry = { controller: new AbortController(), body: null };
      requests.set(request, entry);
      run(request, address, entry);
    },
    abort: stop,
    copy(request, heap, into) {
      const entry = requests.get(request);
      if (entry && entry.body) heap.set(entry.body, into);
    },
    // The body of a finished fetch, handed over once.
    take(request) {
      const entry = requests.get(request);
      if (!entry || !entry.body) return null;
      requests.delete(request);
      return entry.body;
    },
  };
}
