// The plan of one room, laid out exactly as the panel lays it out: the plan frame scaled
// uniformly to the window and centred, every position rounded the same way, the picture for
// each actor chosen by the same table.

// Sizes in the plan frame's pixels, as on the panel.
const PICTURE_SIZE = 32;
const SLIDER = {dx: -20, width: 20, height: 62};
const STEP_BUTTON = {dx: -20, width: 20, height: 15, gap: 2};
const LABEL_FONT_PX = 12;
const SWITCH_ON = 255;
const SWITCH_OFF = 0;
const DIMMER_MAX = 16;

// Rounds half up, as the panel's transform does.
function round(value) {
    return Math.floor(value + 0.5);
}

// Where the frame lies in a client area of this size (the panel's CPlanTransform, fitted).
export function planTransform(clientWidth, clientHeight, frameWidth, frameHeight) {
    if (clientWidth <= 0 || clientHeight <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return {scale: 1, x: 0, y: 0, width: clientWidth, height: clientHeight};
    const scale = Math.min(clientWidth / frameWidth, clientHeight / frameHeight);
    const width = round(frameWidth * scale);
    const height = round(frameHeight * scale);
    return {scale, x: Math.trunc((clientWidth - width) / 2), y: Math.trunc((clientHeight - height) / 2), width, height};
}

function toView(transform, value) {
    return round(value * transform.scale);
}

// The picture slot for the actor's state; -1 for a switch holding neither on nor off.
export function stateSlot(actor) {
    let on;
    if (actor.kind === 'switch') {
        if (actor.confirmed !== SWITCH_ON && actor.confirmed !== SWITCH_OFF)
            return -1;
        on = actor.confirmed === SWITCH_ON;
    } else {
        on = actor.confirmed > 0;
    }
    const settled = actor.state === 'confirmed' || actor.state === 'failed';
    if (settled)
        return on ? 0 : 1;
    return on ? 2 : 3;
}

function stateText(actor, texts) {
    const states = {
        initial: texts.stateInitial,
        reachable: texts.stateReachable,
        confirmed: texts.stateConfirmed,
        sending: texts.stateSending,
        failed: texts.stateFailed,
    };
    const value = actor.kind === 'switch'
        ? (actor.confirmed === SWITCH_ON ? texts.on : texts.off)
        : texts.level.replace('%1', String(actor.confirmed));
    return `${value}, ${states[actor.state] || ''}`;
}

function element(tag, className, parent) {
    const node = document.createElement(tag);
    if (className)
        node.className = className;
    if (parent)
        parent.appendChild(node);
    return node;
}

// One room on the screen. send(message) puts a command on the live channel.
export class PlanView {
    constructor(container, send) {
        this.container = container;
        this.send = send;
        this.house = null;
        this.room = 0;
        this.actors = new Map(); // id -> {data, node, picture, mark, description, controls}
        this.openControls = new Set();
    }

    setHouse(house) {
        this.house = house;
        if (this.room >= house.rooms.length)
            this.room = 0;
        this.render();
    }

    showRoom(index) {
        this.room = index;
        this.openControls.clear();
        this.render();
    }

    updateActor(message) {
        const entry = this.actors.get(message.id);
        const data = entry ? entry.data : this.findActor(message.id);
        if (!data)
            return;
        data.state = message.state;
        data.confirmed = message.confirmed;
        data.requested = message.requested;
        data.mark = message.mark;
        if (entry)
            this.paintActor(entry);
    }

    findActor(id) {
        for (const room of this.house ? this.house.rooms : []) {
            for (const actor of room.actors) {
                if (actor.id === id)
                    return actor;
            }
        }
        return null;
    }

    render() {
        const focusedId = document.activeElement && document.activeElement.dataset
            ? Number(document.activeElement.dataset.actor) : NaN;
        this.container.replaceChildren();
        this.actors.clear();
        const house = this.house;
        if (!house || house.rooms.length === 0)
            return;
        const room = house.rooms[this.room];
        const transform = planTransform(window.innerWidth, window.innerHeight, house.frame.width, house.frame.height);
        this.transform = transform;

        const frame = element('div', 'frame', this.container);
        frame.style.left = `${transform.x}px`;
        frame.style.top = `${transform.y}px`;
        frame.style.width = `${transform.width}px`;
        frame.style.height = `${transform.height}px`;
        if (room.background) {
            const background = element('img', 'background', frame);
            background.alt = '';
            background.src = room.background;
        }
        const size = toView(transform, PICTURE_SIZE);
        for (const actor of room.actors)
            this.actors.set(actor.id, this.createActor(frame, actor, transform, size));
        for (const id of this.openControls) {
            const entry = this.actors.get(id);
            if (entry)
                this.showControls(entry, true);
        }
        const focused = this.actors.get(focusedId);
        if (focused)
            focused.node.focus();
    }

    createActor(frame, actor, transform, size) {
        const isSwitch = actor.kind === 'switch';
        const node = element(isSwitch ? 'button' : 'div', 'actor', frame);
        node.dataset.actor = String(actor.id);
        node.style.left = `${toView(transform, actor.x)}px`;
        node.style.top = `${toView(transform, actor.y)}px`;
        node.style.width = `${size}px`;
        node.style.height = `${size}px`;
        node.setAttribute('aria-label', actor.name);
        const pictures = element('span', 'pictures', node);
        const picture = element('img', 'picture', pictures);
        picture.alt = '';
        const mark = element('img', 'mark', pictures);
        mark.alt = '';
        const description = element('span', 'label', frame);
        description.id = `actor-${actor.id}-label`;
        description.textContent = actor.name;
        description.style.left = `${toView(transform, actor.x) + size / 2}px`;
        description.style.top = `${toView(transform, actor.y) + size}px`;
        description.style.fontSize = `${LABEL_FONT_PX * transform.scale}px`;
        if (!actor.name)
            description.hidden = true;
        const entry = {data: actor, node, picture, mark, description, controls: null};

        if (isSwitch) {
            node.type = 'button';
            node.addEventListener('click', () => this.send({type: 'toggle', id: actor.id}));
        } else {
            node.tabIndex = 0;
            node.setAttribute('role', 'slider');
            node.setAttribute('aria-valuemin', '0');
            node.setAttribute('aria-valuemax', String(DIMMER_MAX));
            node.addEventListener('click', () => this.toggleControls(entry));
            node.addEventListener('keydown', (event) => this.dimmerKey(entry, event));
        }
        this.paintActor(entry);
        return entry;
    }

    paintActor(entry) {
        const actor = entry.data;
        const texts = this.house.texts;
        const slot = stateSlot(actor);
        entry.picture.hidden = slot < 0;
        if (slot >= 0 && entry.picture.getAttribute('src') !== actor.pictures[slot])
            entry.picture.src = actor.pictures[slot];
        const marks = {good: 'markGood', bad: 'markBad', sending: 'markSending'};
        const markUrl = this.house.pictures[marks[actor.mark] || 'markBad'];
        if (entry.mark.getAttribute('src') !== markUrl)
            entry.mark.src = markUrl;
        entry.node.dataset.state = actor.state;
        entry.node.setAttribute('aria-description', stateText(actor, texts));
        entry.node.title = stateText(actor, texts);
        entry.node.setAttribute('aria-busy', actor.state === 'sending' ? 'true' : 'false');
        if (actor.kind === 'switch') {
            entry.node.setAttribute('aria-pressed', actor.confirmed === SWITCH_ON ? 'true' : 'false');
        } else {
            entry.node.setAttribute('aria-valuenow', String(actor.confirmed));
            entry.node.setAttribute('aria-valuetext', stateText(actor, texts));
            if (entry.controls && entry.controls.slider && document.activeElement !== entry.controls.slider)
                entry.controls.slider.value = String(actor.requested);
        }
    }

    dimmerKey(entry, event) {
        const steps = {ArrowUp: 1, ArrowRight: 1, PageUp: 1, ArrowDown: -1, ArrowLeft: -1, PageDown: -1};
        if (event.key in steps) {
            event.preventDefault();
            this.send({type: 'step', id: entry.data.id, step: steps[event.key]});
        } else if (event.key === 'Home' || event.key === 'End') {
            event.preventDefault();
            this.send({type: 'level', id: entry.data.id, level: event.key === 'Home' ? 0 : DIMMER_MAX});
        } else if (event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            this.toggleControls(entry);
        }
    }

    toggleControls(entry) {
        this.showControls(entry, !entry.controls);
    }

    showControls(entry, show) {
        if (entry.controls) {
            for (const node of Object.values(entry.controls))
                node.remove();
            entry.controls = null;
        }
        if (!show) {
            this.openControls.delete(entry.data.id);
            return;
        }
        this.openControls.add(entry.data.id);
        const actor = entry.data;
        const transform = this.transform;
        const frame = entry.node.parentNode;
        const left = toView(transform, actor.x + SLIDER.dx);
        const top = toView(transform, actor.y);
        const texts = this.house.texts;
        if (actor.controls === 'slider') {
            const slider = element('input', 'dimmer-slider', frame);
            slider.type = 'range';
            slider.min = '0';
            slider.max = String(DIMMER_MAX);
            slider.step = '1';
            slider.value = String(actor.requested);
            slider.setAttribute('aria-label', actor.name);
            slider.style.left = `${left}px`;
            slider.style.top = `${top}px`;
            slider.style.width = `${toView(transform, SLIDER.width)}px`;
            slider.style.height = `${toView(transform, SLIDER.height)}px`;
            slider.addEventListener('change', () =>
                this.send({type: 'level', id: actor.id, level: Number(slider.value)}));
            entry.controls = {slider};
        } else {
            const makeButton = (text, label, step, dy) => {
                const button = element('button', 'dimmer-step', frame);
                button.type = 'button';
                button.textContent = text;
                button.setAttribute('aria-label', `${label}: ${actor.name}`);
                button.style.left = `${left}px`;
                button.style.top = `${toView(transform, actor.y + dy)}px`;
                button.style.width = `${toView(transform, STEP_BUTTON.width)}px`;
                button.style.height = `${toView(transform, STEP_BUTTON.height)}px`;
                button.style.fontSize = `${LABEL_FONT_PX * transform.scale}px`;
                button.addEventListener('click', () => this.send({type: 'step', id: actor.id, step}));
                return button;
            };
            entry.controls = {
                plus: makeButton('+', texts.brighter, 1, 0),
                minus: makeButton('-', texts.darker, -1, STEP_BUTTON.height + STEP_BUTTON.gap),
            };
        }
    }
}
