// The C++'s imports (web/host_calls.hpp): each hands over to the page's globalThis.courseHost,
// built by page.js before the module starts. Texts come as UTF-8 pointers and are read here.
mergeInto(LibraryManager.library, {
  host_fetch_start: function (request, path) { globalThis.courseHost.loader.start(request, UTF8ToString(path)); },
  host_fetch_size: function (request, path) { globalThis.courseHost.loader.size(request, UTF8ToString(path)); },
  host_fetch_abort: function (request) { globalThis.courseHost.loader.abort(request); },
  host_fetch_copy: function (request, into) { globalThis.courseHost.loader.copy(request, HEAPU8, into); },

  host_asset_decode: function (holder, request, path, kind) { globalThis.courseHost.assets.decode(holder, request, UTF8ToString(path), kind); },
  host_asset_hold: function (holder, path) { return globalThis.courseHost.assets.hold(holder, UTF8ToString(path)); },
  host_assets_release: function (holder) { globalThis.courseHost.assets.release(holder); },

  host_sound_play: function (channel, path, movie, streamed) { return globalThis.courseHost.sound.play(channel, UTF8ToString(path), movie, streamed); },
  host_sound_stop: function (channel) { globalThis.courseHost.sound.stop(channel); },
  host_sound_stop_all: function () { globalThis.courseHost.sound.stopAll(); },

  host_open_address: function (url) { globalThis.courseHost.platform.openAddress(UTF8ToString(url)); },
  host_open_mail: function (link) { globalThis.courseHost.platform.openMail(UTF8ToString(link)); },
  host_full_screen: function () { globalThis.courseHost.platform.fullScreen(); },
  host_leave_full_screen: function () { globalThis.courseHost.platform.leaveFullScreen(); },

  host_started: function () { globalThis.courseHost.page.started(); },
  host_show_closing: function () { globalThis.courseHost.page.showClosing(); },
  host_request_frame: function () { globalThis.courseHost.page.requestFrame(); },
  host_set_hand_cursor: function (hand) { globalThis.courseHost.page.setHandCursor(hand !== 0); },
  host_frame_drawn: function () { globalThis.courseHost.page.frameDrawn(); },
  host_log: function (line) { globalThis.courseHost.page.log(UTF8ToString(line)); },
});
