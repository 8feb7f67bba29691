// Pointer Events from the canvas to the C++ (WebPointer): mouse, touch and pen take one path.
// Positions go in output pixels (CSS pixels times devicePixelRatio), with each event's
// timeStamp, by which a finger held silent too long gives way to the next. A pointer the C++ takes
// is captured, so its moves and its release come even from outside the canvas; a cancelled
// touch, a lost capture, a window that lost the focus or a hidden page let go of the press.
// Nothing on the course's surface scrolls, zooms, selects or opens a menu.

const kKinds = { mouse: 0, touch: 1, pen: 2 };
const kFarAway = -1e9;

export function attachInput(canvas, course, host) {
  const kind = (e) => kKinds[e.pointerType] ?? 0;

  function output(e) {
    const box = canvas.getBoundingClientRect();
    const ratio = host.page.pixelRatio();
    return [(e.clientX - box.left) * ratio, (e.clientY - box.top) * ratio];
  }

  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    // A press is a gesture: sound may start, and a wish for full screen may be granted now.
    host.sound.unlock();
    host.platform.pressed();
    const [x, y] = output(e);
    if (course()._course_pointer_down(e.pointerId, kind(e), x, y, e.button, e.timeStamp)) {
      try {
        canvas.setPointerCapture(e.pointerId);
      } catch (err) {
        // The pointer is gone already; its cancel follows.
      }
    }
  });
  canvas.addEventListener('pointermove', (e) => {
    const [x, y] = output(e);
    course()._course_pointer_move(e.pointerId, kind(e), x, y, e.timeStamp);
  });
  canvas.addEventListener('pointerup', (e) => {
    const [x, y] = output(e);
    course()._course_pointer_up(e.pointerId, kind(e), x, y, e.timeStamp);
  });
  canvas.addEventListener('pointercancel', (e) => course()._course_pointer_cancel(e.pointerId));
  canvas.addEventListener('lostpointercapture', (e) => course()._course_pointer_cancel(e.pointerId));
  // A mouse that leaves the page points at nothing on the stage.
  canvas.addEventListener('pointerleave', (e) => {
    if (e.pointerType === 'mouse' && !canvas.hasPointerCapture(e.pointerId))
      course()._course_pointer_move(e.pointerId, kKinds.mouse, kFarAway, kFarAway, e.timeStamp);
  });
  window.addEventListener('blur', () => course()._course_pointer_cancel_all());
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') course()._course_pointer_cancel_all();
  });

  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'])
    document.addEventListener(type, (e) => e.preventDefault());
  // Safari zooms on a pinch even with touch-action: none on the canvas.
  document.addEventListener('touchmove', (e) => {
    if (e.touches.length > 1) e.preventDefault();
  }, { passive: false });
}
