// The web remote's page: the plan, the room menu and the connection notice.

import {LiveChannel} from '/app/live.js';
import {PlanView} from '/app/plan.js';

const texts = document.body.dataset;
const plan = new PlanView(document.getElementById('plan'), (message) => live.send(message));
const roomButton = document.getElementById('room-button');
const roomMenu = document.getElementById('room-menu');
const connection = document.getElementById('connection');
const notice = document.getElementById('notice');
let noticeTimer = 0;

function showNotice(text) {
    notice.textContent = text;
    notice.hidden = !text;
    clearTimeout(noticeTimer);
    if (text)
        noticeTimer = setTimeout(() => { notice.hidden = true; }, 3000);
}

function buildRoomMenu(house) {
    roomMenu.replaceChildren();
    let marker = roomButton.querySelector('img');
    if (!marker) {
        marker = document.createElement('img');
        marker.alt = '';
        roomButton.appendChild(marker);
    }
    marker.src = house.pictures.marker;
    roomButton.setAttribute('aria-label', house.texts.roomMenu);
    roomMenu.setAttribute('aria-label', house.texts.roomMenu);
    house.rooms.forEach((room, index) => {
        const item = document.createElement('li');
        item.setAttribute('role', 'menuitemradio');
        item.setAttribute('aria-checked', index === plan.room ? 'true' : 'false');
        item.tabIndex = -1;
        item.textContent = room.name;
        item.addEventListener('click', () => chooseRoom(index));
        item.addEventListener('keydown', (event) => menuKey(event, index));
        roomMenu.appendChild(item);
    });
}

function openMenu(open) {
    roomMenu.hidden = !open;
    roomButton.setAttribute('aria-expanded', open ? 'true' : 'false');
    if (open && roomMenu.children[plan.room])
        roomMenu.children[plan.room].focus();
}

function chooseRoom(index) {
    openMenu(false);
    plan.showRoom(index);
    buildRoomMenu(plan.house);
    roomButton.focus();
}

function menuKey(event, index) {
    const count = roomMenu.children.length;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        const next = (index + (event.key === 'ArrowDown' ? 1 : count - 1)) % count;
        roomMenu.children[next].focus();
    } else if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        chooseRoom(index);
    } else if (event.key === 'Escape') {
        openMenu(false);
        roomButton.focus();
    }
}

roomButton.addEventListener('click', () => openMenu(roomMenu.hidden));
document.addEventListener('pointerdown', (event) => {
    if (!roomMenu.hidden && !roomMenu.contains(event.target) && !roomButton.contains(event.target))
        openMenu(false);
});

const live = new LiveChannel({
    onUp() {
        connection.hidden = true;
    },
    onDown() {
        connection.textContent = texts.disconnected;
        connection.hidden = false;
    },
    onMessage(message) {
        if (message.type === 'house') {
            plan.setHouse(message.house);
            buildRoomMenu(message.house);
            document.documentElement.lang = message.house.texts.lang;
            if (message.house.rooms.length === 0)
                showNotice(message.house.texts.noRooms);
        } else if (message.type === 'actor') {
            plan.updateActor(message);
        } else if (message.type === 'refused' && plan.house) {
            if (message.reason === 'edit mode')
                showNotice(plan.house.texts.editMode);
            else if (message.reason === 'busy')
                showNotice(plan.house.texts.busy);
        }
    },
});

let resizeFrame = 0;
window.addEventListener('resize', () => {
    cancelAnimationFrame(resizeFrame);
    resizeFrame = requestAnimationFrame(() => plan.render());
});

connection.hidden = false;
connection.textContent = texts.connecting;
live.connect();
