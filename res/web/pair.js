// The pairing page: trades the one-time code for the device's cookie, then loads the plan.

const form = document.getElementById('pair-form');
const message = document.getElementById('pair-message');
const texts = document.body.dataset;

form.addEventListener('submit', async (event) => {
    event.preventDefault();
    message.textContent = '';
    const body = JSON.stringify({
        code: document.getElementById('code').value.trim(),
        device: document.getElementById('device').value.trim(),
    });
    let status = 0;
    try {
        const reply = await fetch('/api/pair', {
            method: 'POST',
            headers: {'Content-Type': 'application/json'},
            body,
            credentials: 'same-origin',
        });
        status = reply.status;
    } catch (error) {
        status = 0;
    }
    if (status === 200) {
        window.location.replace('/');
    } else if (status === 403) {
        message.textContent = texts.wrongCode;
    } else if (status === 429) {
        message.textContent = texts.tooMany;
    } else {
        message.textContent = texts.pairFailed;
    }
});
