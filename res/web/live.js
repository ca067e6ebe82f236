// The live channel to the hub: the house on every (re)connect, then one message per change.
// A dropped connection is tried again with a growing pause; what shows after a reconnect is
// always the hub's house, never what this page remembered.

const FIRST_RETRY_MS = 500;
const LAST_RETRY_MS = 10000;
// The hub closes with this code when the device has been revoked.
const CLOSE_REVOKED = 4001;

export class LiveChannel {
    constructor({onMessage, onUp, onDown}) {
        this.onMessage = onMessage;
        this.onUp = onUp;
        this.onDown = onDown;
        this.retryMs = FIRST_RETRY_MS;
        this.socket = null;
        this.lastSeq = -1;
    }

    connect() {
        const scheme = window.location.protocol === 'https:' ? 'wss' : 'ws';
        const socket = new WebSocket(`${scheme}://${window.location.host}/api/live`);
        this.socket = socket;
        socket.addEventListener('message', (event) => {
            let message;
            try {
                message = JSON.parse(event.data);
            } catch (error) {
                return;
            }
            if (message.type === 'house') {
                this.retryMs = FIRST_RETRY_MS;
                this.lastSeq = message.seq;
                this.onUp();
            } else if (message.type === 'actor') {
                // A gap means a message went missing: the whole house is asked for again.
                if (this.lastSeq >= 0 && message.seq !== this.lastSeq + 1) {
                    socket.close();
                    return;
                }
                this.lastSeq = message.seq;
            }
            this.onMessage(message);
        });
        socket.addEventListener('close', (event) => {
            if (this.socket !== socket)
                return;
            this.socket = null;
            this.onDown();
            if (event.code === CLOSE_REVOKED) {
                window.location.reload();
                return;
            }
            this.scheduleRetry();
        });
    }

    async scheduleRetry() {
        const wait = this.retryMs * (0.75 + Math.random() * 0.5);
        this.retryMs = Math.min(this.retryMs * 2, LAST_RETRY_MS);
        await new Promise((resolve) => setTimeout(resolve, wait));
        // A page whose device is no longer paired goes back to the pairing page.
        try {
            const reply = await fetch('/api/house', {cache: 'no-store', credentials: 'same-origin'});
            if (reply.status === 401) {
                window.location.reload();
                return;
            }
        } catch (error) {
            // The hub is not reachable yet: try again later.
        }
        this.connect();
    }

    send(message) {
        if (this.socket && this.socket.readyState === WebSocket.OPEN)
            this.socket.send(JSON.stringify(message));
    }
}
